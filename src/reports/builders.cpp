// The report builders: which records a report takes, which line each record goes to, and the
// lines named after their forums or months.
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
#include "reports/report_label.h"

namespace tollix {

namespace {

constexpr size_t kMonthAt = 4;  // the month is characters 5 and 6 of the date text, the day 7 and 8
constexpr int kMonthCount = 12;

// A report of the kind asked, its label set and its lines blank.
Report BlankReport(const ReportSources& sources, const ReportRequest& request) {
  Report report;
  report.request = request;
  report.label = PeriodLabel(request, sources.monthNames);
  ClearReportLines(report.lines);
  return report;
}

// Two digits with a leading zero, from the three-wide number field with its blanks made "0".
std::string TwoDigitKey(int value) {
  std::string field = PaddedNumberField(value, kMask3);
  std::replace(field.begin(), field.end(), ' ', '0');
  return field.substr(field.size() - 2);
}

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

// Adds every record that `take` accepts to its forum's line. The records of one forum lie
// together after the sort, so the line and the prices are looked up once per run of equal
// names; a record out of that order only starts another run.
template <typename Take>
void AddForumRecords(const ReportSources& sources, ReportLines& lines, Take take) {
  const RecordRange records = StoredRecords(sources.store);
  uint64_t runName = NameBefore(records);
  int line = 1;
  ForumPrices prices;
  UsageRun run;
  for (UsageRecord* at = records.first; at != records.last; ++at) {
    UsageRecord& record = *at;
    if (!take(record)) continue;
    if (const uint64_t name = NameWord(record); name != runName) {
      run.AddTo(lines, line, prices);
      runName = name;
      line = FindForum(sources.forums, record.forumName);
      prices = PricesForForum(sources.setup, record.forumName);
    }
    run.Add(record, prices.baud1);
  }
  run.AddTo(lines, line, prices);
}

template <typename Take>
Report ForumReport(const ReportSources& sources, const ReportRequest& request, Take take) {
  Report report = BlankReport(sources, request);
  AddForumRecords(sources, report.lines, take);
  NameReportLines(report, sources.forums, sources.monthNames);
  return report;
}

bool SameTwo(const UsageRecord& record, size_t at, const std::string& key) {
  return record.dateText[at] == key[0] && record.dateText[at + 1] == key[1];
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void NameReportLines(Report& report, const ForumTable& forums, const std::array<std::string, 13>& monthNames) {
  const bool byForum = IsForumReport(report.request.kind);
  report.count = byForum ? std::clamp(static_cast<int>(forums.count), 0, kReportLineCount - 1) : kMonthCount;
  for (int k = 1; k <= report.count; ++k) {
    ReportLine& line = report.lines[static_cast<size_t>(k)];
    if (byForum) {
      line.name = forums.names[static_cast<size_t>(k)];
    } else {
      const std::string& month = monthNames[static_cast<size_t>(k)];
      line.name.fill(' ');
      std::copy_n(month.begin(), std::min(month.size(), line.name.size()), line.name.begin());
    }
  }
}

Report BuildReport(const ReportSources& sources, const ReportRequest& request) {
  switch (request.kind) {
    case ReportKind::ForumsForMonth: return BuildForumsForMonth(sources, request.month);
    case ReportKind::ForumsForDay: return BuildForumsForDay(sources, request.day, request.month);
    case ReportKind::MonthsForYear: return BuildMonthsForYear(sources);
    case ReportKind::ForumsForPeriod: return BuildForumsForPeriod(sources, request.from, request.to);
    case ReportKind::ForumsByYear: break;
  }
  return BuildForumsByYear(sources);
}

Report BuildForumsByYear(const ReportSources& sources) {
  return ForumReport(sources, {.kind = ReportKind::ForumsByYear}, [](const UsageRecord&) { return true; });
}

Report BuildForumsForMonth(const ReportSources& sources, int month) {
  const std::string monthKey = TwoDigitKey(month);
  return ForumReport(sources, {.kind = ReportKind::ForumsForMonth, .month = month},
                     [&](const UsageRecord& record) { return SameTwo(record, kMonthAt, monthKey); });
}

Report BuildForumsForDay(const ReportSources& sources, int day, int month) {
  const std::string monthKey = TwoDigitKey(month);
  const std::string dayKey = TwoDigitKey(day);
  return ForumReport(sources, {.kind = ReportKind::ForumsForDay, .month = month, .day = day},
                     [&](const UsageRecord& record) {
                       return SameTwo(record, kMonthAt, monthKey) && SameTwo(record, kMonthAt + 2, dayKey);
                     });
}

Report BuildForumsForPeriod(const ReportSources& sources, const DayText& from, const DayText& to) {
  return ForumReport(sources, {.kind = ReportKind::ForumsForPeriod, .from = from, .to = to},
                     [&](const UsageRecord& record) {
                       const DayText& date = record.dateText;
                       return std::all_of(date.begin(), date.end(), IsDigit) && !(date < from) && !(to < date);
                     });
}

Report BuildMonthsForYear(const ReportSources& sources) {
  Report report = BlankReport(sources, {.kind = ReportKind::MonthsForYear});
  const RecordRange records = StoredRecords(sources.store);
  // A run is the records of one forum (for the prices) and one month text (for the line); the
  // sort by forum and date makes both runs long.
  for (UsageRecord* at = records.first; at != records.last;) {
    const uint64_t name = NameWord(*at);
    const ForumPrices prices = PricesForForum(sources.setup, at->forumName);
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
      run.AddTo(report.lines, line, prices);
    }
  }
  NameReportLines(report, sources.forums, sources.monthNames);
  return report;
}

}  // namespace tollix
