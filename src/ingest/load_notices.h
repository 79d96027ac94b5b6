// What the load has to tell while it runs: the program shows it on the screen (LoadScreen),
// tollix-report keeps it for standard error. The load itself draws nothing and waits for nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/ingest_state.h"

namespace tollix {

// What the reading of one month's log met, as the reader itself met it: whether the log could be
// opened and read to its end, and the lines it passed over without a record.
struct LogReading {
  int month = 0;              // 1-12
  std::string_view name;      // the log as found on disk
  int error = 0;              // the system's error number when it could not be opened or read on; 0 if none
  size_t overLongLines = 0;   // lines longer than the reader keeps: they gave no record
  bool crLfLineEnd = false;   // a line ended in CR LF
  bool bareLineFeed = false;  // an LF not after a CR (looked for where the reader cuts a line itself)
};

class LoadNotices {
 public:
  virtual ~LoadNotices() = default;
  // The store is sized (its limit set) and nothing is read yet.
  virtual void LoadStarted(const UsageStore& store) = 0;
  // The store holds store.count records: now and then while a log is read, and when it is done.
  virtual void RecordsCounted(const UsageStore& store) = 0;
  // A line of the month's log (store.stopMonth, store.stopLine) found the store full: it is not
  // stored, and no later line or log is read.
  virtual void StoreFull(const UsageStore& store, int month) = 0;
  // The forum table is full: the forums that sort after its last entry are counted on CatchAll.
  virtual void ForumLimit() = 0;
  // A log that is there (an ordinary file) has been read as far as it was: once for each such log,
  // after everything above that its reading told. The program's screens show nothing of it.
  virtual void LogDone(const LogReading&) {}
};

}  // namespace tollix
