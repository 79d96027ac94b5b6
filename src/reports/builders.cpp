// The four report builders: the period label, which records a report takes, and which line
// each record goes to.
#include "reports/builders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ingest/forum_table.h"
#include "model/usage_record.h"
#include "base/numbers.h"
#include "reports/pricing.h"

namespace tollix {

namespace {

constexpr size_t kLabelColumn = 65;  // the period label fills columns 65 to 73 of the title line
constexpr size_t kLabelWidth = 9;
constexpr size_t kMonthAt = 4;  // the month is characters 5 and 6 of the date text, the day 7 and 8
constexpr int kMonthCount = 12;

void WritePeriodLabel(ProgramState& state, std::string_view label, bool onScreen) {
  std::string& title = state.texts.headingLines[heading::kPrintTitle];
  for (size_t i = 0; i < kLabelWidth; ++i) {
    const size_t at = kLabelColumn - 1 + i;
    if (at >= title.size()) break;  // the line keeps its length
    title[at] = i < label.size() ? label[i] : ' ';
  }
  if (onScreen) state.console.PutText(label, 2, 1, state.display.colours.emphasis);
}

std::string MonthName(const ProgramState& state, int month) {
  if (month < 1 || month > kMonthCount) return {};
  return state.texts.monthNames[static_cast<size_t>(month)];
}

// Two digits with a leading zero, from the three-wide number field with its blanks made "0".
std::string TwoDigitKey(int value) {
  std::string field = PaddedNumberField(value, kMask3);
  std::replace(field.begin(), field.end(), ' ', '0');
  return field.substr(field.size() - 2);
}

// Adds every record that `take` accepts to its forum's line. The records of one forum lie
// together after the sort, so the line and the prices are looked up once per run of equal
// names; a record out of that order only starts another run.
// Records 1 to count as one range. The walk holds its own pointer: the pricing writes record
// bytes, which could otherwise be the store's pointer for all the compiler knows.
struct RecordRange {
  UsageRecord* first;
  UsageRecord* last;
};
RecordRange StoredRecords(UsageStore& store) {
  const size_t count = store.RecordsHeld();
  UsageRecord* const first = count > 0 ? &store.records[1] : nullptr;
  return {first, first + count};
}

// A name that differs from the first record's, so that the first record starts a run. Adding
// the empty run before it adds nothing.
uint64_t NameBefore(const RecordRange& records) { return records.first == records.last ? 0 : ~NameWord(*records.first); }

template <typename Take>
void AddForumRecords(ProgramState& state, Take take) {
  const RecordRange records = StoredRecords(state.ingest.store);
  uint64_t runName = NameBefore(records);
  int line = 1;
  ForumPrices prices;
  UsageRun run;
  for (UsageRecord* at = records.first; at != records.last; ++at) {
    UsageRecord& record = *at;
    if (!take(record)) continue;
    if (const uint64_t name = NameWord(record); name != runName) {
      run.AddTo(state.reports, line, prices);
      runName = name;
      line = FindForum(state.ingest.forums, record.forumName);
      prices = PricesForForum(state.setup, record.forumName);
    }
    run.Add(record, prices.baud1);
  }
  run.AddTo(state.reports, line, prices);
}

bool SameTwo(const UsageRecord& record, size_t at, const std::string& key) {
  return record.dateText[at] == key[0] && record.dateText[at + 1] == key[1];
}

}  // namespace

void BuildForumsByYear(ProgramState& state) {
  WritePeriodLabel(state, "YEAR", false);
  ClearReportLines(state.reports);
  AddForumRecords(state, [](const UsageRecord&) { return true; });
}

void BuildForumsForMonth(ProgramState& state, int month) {
  WritePeriodLabel(state, MonthName(state, month), true);
  const std::string monthKey = TwoDigitKey(month);
  ClearReportLines(state.reports);
  AddForumRecords(state, [&](const UsageRecord& record) { return SameTwo(record, kMonthAt, monthKey); });
}

void BuildForumsForDay(ProgramState& state, int day, int month) {
  WritePeriodLabel(state, MonthName(state, month) + " " + PaddedNumberField(day, kMask3), true);
  const std::string monthKey = TwoDigitKey(month);
  const std::string dayKey = TwoDigitKey(day);
  ClearReportLines(state.reports);
  AddForumRecords(state, [&](const UsageRecord& record) {
    return SameTwo(record, kMonthAt, monthKey) && SameTwo(record, kMonthAt + 2, dayKey);
  });
}

void BuildMonthsForYear(ProgramState& state) {
  WritePeriodLabel(state, "YEAR", false);
  ClearReportLines(state.reports);
  const RecordRange records = StoredRecords(state.ingest.store);
  // A run is the records of one forum (for the prices) and one month text (for the line); the
  // sort by forum and date makes both runs long.
  for (UsageRecord* at = records.first; at != records.last;) {
    const uint64_t name = NameWord(*at);
    const ForumPrices prices = PricesForForum(state.setup, at->forumName);
    while (at != records.last && NameWord(*at) == name) {
      uint16_t month;
      std::memcpy(&month, &at->dateText[kMonthAt], sizeof month);
      const int number = ReadWholeNumber(std::string_view(&at->dateText[kMonthAt], 2));
      // A date without a month from 1 to 12 belongs to no line but still counts in the totals.
      const int line = number >= 1 && number <= kMonthCount ? number : 0;
      UsageRun run;
      for (; at != records.last; ++at) {
        uint16_t next;
        std::memcpy(&next, &at->dateText[kMonthAt], sizeof next);
        if (((NameWord(*at) ^ name) | (next ^ month)) != 0) break;
        run.Add(*at, prices.baud1);
      }
      run.AddTo(state.reports, line, prices);
    }
  }
}

}  // namespace tollix
