// "TOLLIX.CUM": the store's records written out as they are held.
#include "ingest/cumulative_file.h"

namespace tollix {

void WriteCumulativeFile(const UsageStore& store, const std::string& fileName, FileError& error) {
  // Straight from the store, in one write, never a half-written file: a kill, a full disk or a
  // second TOLLIX quitting at the same time leaves one whole file, this one or the earlier.
  const RecordView held = HeldRecords(store);
  ReplaceWholeFile(fileName.c_str(), held.data(), static_cast<uint32_t>(held.size_bytes()), error);
}

}  // namespace tollix
