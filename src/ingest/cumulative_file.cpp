// "TOLLIX.CUM": the store's records written out as they are held.
#include "ingest/cumulative_file.h"

namespace tollix {

void WriteCumulativeFile(const UsageStore& store, const std::string& fileName, FileError& error) {
  const size_t count = store.RecordsHeld();
  // Straight from the store, in one write, never a half-written file: a kill, a full disk or a
  // second TOLLIX quitting at the same time leaves one whole file, this one or the earlier.
  const UsageRecord* first = count > 0 ? &store.records[1] : store.records.data();
  ReplaceWholeFile(fileName.c_str(), first, static_cast<uint32_t>(count * sizeof(UsageRecord)), error);
}

}  // namespace tollix
