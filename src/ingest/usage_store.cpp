// The usage store: its size from free memory and the load sequence of start-up.
#include "ingest/usage_store.h"

#include "ingest/forum_table.h"
#include "ingest/log_reader.h"
#include "ingest/fast/usage_sort.h"

namespace tollix {

namespace {

// Half the largest free block goes to the store, so each record is reckoned at twice its size.
constexpr uint32_t kBytesPerRecord = 2 * sizeof(UsageRecord);

}  // namespace

int16_t StoreLimitFor(uint32_t freeBytes) {
  uint32_t quotient = freeBytes / kBytesPerRecord;
  // 32,767 itself is kept; only larger quotients are held back to 32,766.
  if (quotient > 32767) quotient = 32766;
  return static_cast<int16_t>(quotient);
}

void SizeUsageStore(UsageStore& store, SystemInfo& system) {
  store.limit = StoreLimitFor(system.LargestFreeBlock());
  store.records.assign(static_cast<size_t>(store.limit) + 1, UsageRecord{});
  store.count = 0;
  store.stopReading = false;
  store.stopMonth = 0;
  store.stopLine = 0;
  store.pagesMadeTo = 0;
  store.nextPagesBatch = 0;
}

void LoadUsage(IngestState& ingest, SystemInfo& system, LoadNotices& notices) {
  SizeUsageStore(ingest.store, system);
  notices.LoadStarted(ingest.store);
  for (int month = 1; month <= 12 && !ingest.store.stopReading; ++month) ReadMonthLog(ingest, month, notices);
  SortUsage(ingest.store);
  BuildForumTable(ingest, notices);
}

}  // namespace tollix
