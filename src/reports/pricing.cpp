// Pricing: the blank report table, baud classes, free forums, the price of a tenth of a minute.
#include "reports/pricing.h"

namespace tollix {

namespace {

// Null for 0, a negative number or one past the records held, which AddUsage takes as nothing to
// add.
const UsageRecord* StoredRecord(const UsageStore& store, int recordIndex) {
  if (recordIndex < 1 || static_cast<size_t>(recordIndex) > store.RecordsHeld()) return nullptr;
  return &store.records[static_cast<size_t>(recordIndex)];
}

}  // namespace

void ClearReportLines(ReportLines& lines) {
  ReportLine blank;
  blank.name = kTotalName;
  lines.fill(blank);
}

bool IsFreeForum(const SetupState& setup, const Name8& forumName) {
  for (const Name8& free : setup.freeForums) {
    if (free == forumName) return true;
  }
  return false;
}

// A free forum goes through rate 0, where (0 + 50) / 60 truncates to 0: its minutes still count
// but cost nothing. A rate of 6000 gives 6050 / 60 = 100.
ForumPrices PricesForForum(const SetupState& setup, const Name8& forumName) {
  const bool free = IsFreeForum(setup, forumName);
  return ForumPrices{setup.baud1, PriceOfTenth(free ? 0 : setup.rate1), PriceOfTenth(free ? 0 : setup.rate2), free};
}

void AddUsage(ReportLines& lines, const UsageStore& store, const SetupState& setup, int recordIndex, int lineIndex) {
  const UsageRecord* record = StoredRecord(store, recordIndex);
  if (record == nullptr) return;
  const ForumPrices prices = PricesForForum(setup, record->forumName);
  UsageRun run;
  run.Add(*record, prices.baud1);
  run.AddTo(lines, lineIndex, prices);
}

void AddUsageToTotals(ReportLines& lines, const UsageStore& store, const SetupState& setup, int recordIndex) {
  AddUsage(lines, store, setup, recordIndex, 0);
}

}  // namespace tollix
