// The report builders: which records a report takes, which line each record goes to, and the
// lines named after their forums or months.
#include "reports/builders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/numbers.h"
#include "model/ingest_state.h"
#include "model/usage_record.h"
#include "reports/pricing.h"
#include "reports/record_selection.h"
#include "reports/report_label.h"

namespace tollix {

namespace {

using selection::kMonthAt;
using selection::kMonthCount;

// A report of the kind asked, its label set and its lines blank.
Report BlankReport(const ReportSources& sources, const ReportRequest& request) {
  Report report;
  report.request = request;
  report.label = PeriodLabel(request, sources.monthNames);
  ClearReportLines(report.lines);
  return report;
}

// The records as one range, which the walks hold as their own two pointers.
struct RecordRange {
  const UsageRecord* first;
  const UsageRecord* last;
};
RecordRange StoredRecords(RecordView records) { return {records.data(), records.data() + records.size()}; }

// A name that differs from the first record's, so that the first record starts a run. Adding
// the empty run before it adds nothing.
uint64_t NameBefore(const RecordRange& records) { return records.first == records.last ? 0 : ~NameWord(*records.first); }

// Adds every record that `take` accepts to its forum's line. The records of one forum lie
// together after the sort, so the line and the prices are looked up once per run of equal
// names; a record out of that order only starts another run.
template <typename Take>
void AddForumRecords(const ReportSources& sources, ReportLines& lines, Take take) {
  const RecordRange records = StoredRecords(sources.records);
  uint64_t runName = NameBefore(records);
  int line = 1;
  ForumPrices prices;
  UsageRun run;
  for (const UsageRecord* at = records.first; at != records.last; ++at) {
    const UsageRecord& record = *at;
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

// The forum report of the request, whose period is settled, on the records its period takes.
Report ForumReport(const ReportSources& sources, const ReportRequest& request) {
  Report report = BlankReport(sources, request);
  WithSelection(request, [&](const auto& take) { AddForumRecords(sources, report.lines, take); });
  NameReportLines(report, sources.forums, sources.monthNames);
  return report;
}

// Adds every record to the line `lineOf` gives it (0: the totals alone), in runs of one forum
// (for the prices) and one key, the part of the date that the line depends on (keyOf, whose
// SameAs(key) tests that a record has that key); the sort by forum and date makes the runs long.
// One test a record ends a run, and the line is found once a run.
template <typename KeyOf, typename LineOf>
void AddMonthRecords(const ReportSources& sources, ReportLines& lines, KeyOf keyOf, LineOf lineOf) {
  const RecordRange records = StoredRecords(sources.records);
  uint64_t pricedName = NameBefore(records);
  ForumPrices prices;
  for (const UsageRecord* at = records.first; at != records.last;) {
    const uint64_t name = NameWord(*at);
    const uint64_t key = keyOf(*at);
    if (name != pricedName) {
      prices = PricesForForum(sources.setup, at->forumName);
      pricedName = name;
    }
    const int line = lineOf(*at);
    const auto sameKey = keyOf.SameAs(key);
    UsageRun run;
    do {
      run.Add(*at, prices.baud1);
      ++at;
    } while (at != records.last && NameWord(*at) == name && sameKey(*at));
    run.AddTo(lines, line, prices);
  }
}

// The bytes of the date text from `at` on, as one number for telling them apart.
template <size_t Length>
uint64_t DateBytes(const UsageRecord& record, size_t at) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, &record.dateText[at], Length);
  return bytes;
}

// A record's month digits as its key, and the test that a record has a given one.
struct MonthKey {
  uint64_t operator()(const UsageRecord& record) const { return DateBytes<2>(record, kMonthAt); }
  auto SameAs(uint64_t key) const {
    return [key](const UsageRecord& record) { return DateBytes<2>(record, kMonthAt) == key; };
  }
};

// The earliest and the latest calendar day among the store's date texts; false when there is none.
bool DatedRange(RecordView records, DayText& earliest, DayText& latest) {
  bool any = false;
  for (const UsageRecord& record : records) {
    const DayText& date = record.dateText;
    if (!selection::IsCalendarDate(date)) continue;
    if (!any || date < earliest) earliest = date;
    if (!any || latest < date) latest = date;
    any = true;
  }
  return any;
}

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

ReportRequest SettledRequest(const ReportSources& sources, const ReportRequest& request) {
  ReportRequest settled = request;
  if (!TakesPeriod(request) || (!IsOpenDay(request.from) && !IsOpenDay(request.to))) return settled;
  DayText earliest{}, latest{};
  const bool dated = DatedRange(sources.records, earliest, latest);
  // An open side reaches the first or the last record, but never past the other side: a period
  // without records then runs from that side's day to itself.
  if (IsOpenDay(request.from)) {
    settled.from = dated && (IsOpenDay(request.to) || !(request.to < earliest)) ? earliest : request.to;
  }
  if (IsOpenDay(request.to)) settled.to = dated && !(latest < settled.from) ? latest : settled.from;
  // Both sides open and no record of a calendar day: a period of no day, which takes nothing.
  if (IsOpenDay(settled.from)) settled.from.fill('0');
  if (IsOpenDay(settled.to)) settled.to.fill('0');
  return settled;
}

void ZeroNegativeMinutes(UsageStore& store, const Report& report) {
  const size_t held = store.RecordsHeld();
  // The records the report's builder priced: those its period takes (every record for the year
  // and the months reports).
  WithSelection(report.request, [&](const auto& take) {
    for (size_t r = 1; r <= held; ++r) {
      UsageRecord& record = store.records[r];
      if (take(record)) ZeroNegativeMinutes(record);
    }
  });
}

Report BuildReport(const ReportSources& sources, const ReportRequest& request) {
  switch (request.kind) {
    case ReportKind::ForumsForMonth: return BuildForumsForMonth(sources, request.month);
    case ReportKind::ForumsForDay: return BuildForumsForDay(sources, request.day, request.month);
    case ReportKind::MonthsForYear: return BuildMonthsForYear(sources);
    case ReportKind::ForumsForPeriod: return BuildForumsForPeriod(sources, request);
    case ReportKind::ForumsForCycle: return BuildForumsForCycle(sources, request.month, request.cycleDay);
    case ReportKind::MonthsOfYears: return BuildMonthsOfYears(sources, request);
    case ReportKind::Years: return BuildYears(sources);
    case ReportKind::ForumsByYear: break;
  }
  return BuildForumsByYear(sources);
}

Report BuildForumsByYear(const ReportSources& sources) {
  return ForumReport(sources, {.kind = ReportKind::ForumsByYear});
}

Report BuildForumsForMonth(const ReportSources& sources, int month) {
  return ForumReport(sources, {.kind = ReportKind::ForumsForMonth, .month = month});
}

Report BuildForumsForDay(const ReportSources& sources, int day, int month) {
  return ForumReport(sources, {.kind = ReportKind::ForumsForDay, .month = month, .day = day});
}

Report BuildForumsForPeriod(const ReportSources& sources, const DayText& from, const DayText& to) {
  return BuildForumsForPeriod(sources, {.kind = ReportKind::ForumsForPeriod, .from = from, .to = to});
}

Report BuildForumsForPeriod(const ReportSources& sources, const ReportRequest& request) {
  ReportRequest asked = request;
  asked.kind = ReportKind::ForumsForPeriod;
  return ForumReport(sources, SettledRequest(sources, asked));
}

Report BuildForumsForCycle(const ReportSources& sources, int month, int cycleDay) {
  return ForumReport(sources, {.kind = ReportKind::ForumsForCycle, .month = month, .cycleDay = cycleDay});
}

Report BuildMonthsForYear(const ReportSources& sources) {
  Report report = BlankReport(sources, {.kind = ReportKind::MonthsForYear});
  AddMonthRecords(
      sources, report.lines, MonthKey{},
      [](const UsageRecord& record) {
        // A date without a month from 1 to 12 belongs to no line but still counts in the totals.
        // Two digits, as nearly every date has, are read here; any other text as numbers are.
        const char tens = record.dateText[kMonthAt], ones = record.dateText[kMonthAt + 1];
        const bool digits = tens >= '0' && tens <= '9' && ones >= '0' && ones <= '9';
        const int number = digits ? selection::DigitPair(record.dateText, kMonthAt)
                                  : ReadWholeNumber(std::string_view(&record.dateText[kMonthAt], 2));
        return number >= 1 && number <= kMonthCount ? number : 0;
      });
  NameReportLines(report, sources.forums, sources.monthNames);
  return report;
}

}  // namespace tollix
