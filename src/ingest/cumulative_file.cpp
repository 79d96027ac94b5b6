// "TOLLIX.CUM": the store's records written out as they are held.
#include "ingest/cumulative_file.h"

namespace tollix {

void WriteCumulativeFile(const UsageStore& store, const std::string& fileName, FileError& error) {
  DosFile file;
  file.Create(fileName.c_str(), error);
  if (error != file_error::kNone) return;
  const size_t count = store.RecordsHeld();
  // Straight from the store, in one write. A write of no records is refused ("Buffer too
  // small"), and the close keeps that failure for the check.
  const UsageRecord* first = count > 0 ? &store.records[1] : store.records.data();
  file.Write(first, static_cast<uint32_t>(count * sizeof(UsageRecord)), error);
  file.Close(error);
}

}  // namespace tollix
