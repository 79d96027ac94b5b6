// What the load has to tell while it runs: the program shows it on the screen (LoadScreen),
// tollix-report keeps it for standard error. The load itself draws nothing and waits for nothing.
#pragma once

#include "model/ingest_state.h"

namespace tollix {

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
};

}  // namespace tollix
