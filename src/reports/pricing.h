// Pricing one usage record into a report line and the totals line.
#pragma once

#include <cstdint>

#include "model/ingest_state.h"
#include "model/report_lines.h"
#include "model/setup.h"

namespace tollix {

// Every line back to the blank template: named "Total...", all sums zero.
void ClearReportLines(ReportLines& lines);
// Prices record recordIndex (1..count) of the store at the setup's prices and adds it to line
// lineIndex (1..100) and to line 0. A lineIndex outside 1..100 adds the record to line 0 alone,
// so the totals stay whole and nothing is written outside the table; a recordIndex outside the
// store adds nothing. Negative minutes count as 0 (ZeroNegativeMinutes then leaves the record 0).
void AddUsage(ReportLines& lines, const UsageStore& store, const SetupState& setup, int recordIndex, int lineIndex);
// Prices the record and adds it to line 0 alone: for usage that belongs to no line.
void AddUsageToTotals(ReportLines& lines, const UsageStore& store, const SetupState& setup, int recordIndex);

// Ten-thousandths of a dollar per tenth of a minute at an hourly rate in thousandths of a
// dollar: (rate + 50) / 60, truncating toward zero. A negative rate (a rate text such as
// "-1.00") prices at 0, so that no line can cost less than nothing.
constexpr int64_t PriceOfTenth(int32_t rate) { return rate < 0 ? 0 : (static_cast<int64_t>(rate) + 50) / 60; }

// True when the name equals one of the five free forums, byte for byte.
bool IsFreeForum(const SetupState& setup, const Name8& forumName);

// What the setup makes of the records of one forum: the baud of class 1 and the price of a
// tenth of a minute in each class. A free forum prices both classes at rate 0.
struct ForumPrices {
  int16_t baud1 = 0;
  int64_t price1 = 0;
  int64_t price2 = 0;
  bool free = false;
};
ForumPrices PricesForForum(const SetupState& setup, const Name8& forumName);

// The minutes a record is priced for: negative minutes count as 0.
inline int16_t CountedMinutes(const UsageRecord& record) {
  const int16_t minutes = record.minutes.Get();
  return minutes < 0 ? int16_t{0} : minutes;
}

// What pricing leaves in the record: negative minutes become 0 there, once a report has priced
// it (and the cumulative file gets the 0 too).
inline void ZeroNegativeMinutes(UsageRecord& record) {
  if (record.minutes.Get() < 0) record.minutes.Set(0);
}

// Class 1 is the record whose baud equals baud1, as 16-bit numbers; every other baud is class 2.
inline bool InClass1(const UsageRecord& record, int16_t baud1) { return record.baud.Get() == baud1; }

// One record as AddUsage prices it: its class, its minutes as counted and their cost, the price
// of its class times its minutes. The costs of the records of a line add up to the line's cost.
struct PricedRecord {
  int baudClass = 2;
  int64_t minutes = 0;  // tenths of a minute
  int64_t cost = 0;     // ten-thousandths of a dollar
};
inline PricedRecord PriceRecord(const UsageRecord& record, const ForumPrices& prices) {
  const int64_t minutes = CountedMinutes(record);
  const bool class1 = InClass1(record, prices.baud1);
  return {class1 ? 1 : 2, minutes, minutes * (class1 ? prices.price1 : prices.price2)};
}

// Sums of consecutive records of one forum bound for one line, held apart from the table
// until the run ends: the builders add a run of records of one forum (and month) here, and
// AddUsage a run of one record. A forum's records all have its prices, so the run sums each
// class's minutes and prices them once: the price times the sum is the sum of the prices
// times each record's minutes, to the last ten-thousandth.
class UsageRun {
 public:
  // The record's minutes (negative ones count as 0) in class 1 when its baud is baud1, else in
  // class 2.
  void Add(const UsageRecord& record, int16_t baud1) {
    const int64_t minutes = CountedMinutes(record);
    // All ones for class 1, zero for class 2. The bauds of a log mix freely, so the class is
    // chosen by masks: a branch on it would be mispredicted for every other record.
    const int64_t class1 = -static_cast<int64_t>(InClass1(record, baud1));
    minutes_ += minutes;
    minutes1_ += minutes & class1;
  }

  // Prices the run at its forum's prices and adds it to line lineIndex and to line 0, or to
  // line 0 alone when lineIndex is outside 1..100; then starts a new run.
  void AddTo(ReportLines& lines, int lineIndex, const ForumPrices& prices) {
    const int64_t minutes2 = minutes_ - minutes1_;
    const int64_t cost1 = minutes1_ * prices.price1;
    const int64_t cost2 = minutes2 * prices.price2;
    if (lineIndex >= 1 && lineIndex < kReportLineCount) {
      AddToLine(lines[static_cast<size_t>(lineIndex)], minutes2, cost1, cost2);
    }
    AddToLine(lines[0], minutes2, cost1, cost2);
    *this = UsageRun{};
  }
  // Prices the run and adds it to one line outside a table, whose sums the caller adds to the
  // totals; then starts a new run.
  void AddTo(ReportLine& line, const ForumPrices& prices) {
    const int64_t minutes2 = minutes_ - minutes1_;
    AddToLine(line, minutes2, minutes1_ * prices.price1, minutes2 * prices.price2);
    *this = UsageRun{};
  }

 private:
  void AddToLine(ReportLine& line, int64_t minutes2, int64_t cost1, int64_t cost2) const {
    line.class1Minutes += minutes1_;
    line.class1Cost += cost1;
    line.class2Minutes += minutes2;
    line.class2Cost += cost2;
    line.totalMinutes += minutes_;
    line.totalCost += cost1 + cost2;
  }

  int64_t minutes_ = 0;   // both classes
  int64_t minutes1_ = 0;  // class 1
};

}  // namespace tollix
