// The reports whose lines are of the years the records hold: a line a year, or a line for each
// month or billing cycle of each year, in time order, as many as the records span.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "model/usage_record.h"
#include "reports/builders.h"
#include "reports/pricing.h"
#include "reports/record_selection.h"
#include "reports/report_label.h"

namespace tollix {

namespace {

constexpr uint64_t kNoLine = ~uint64_t{0};
constexpr int64_t kMonthsAYear = 12;

// What a time line stands for, as one number that counts up by one from a line to the next: the
// year, or for a month or a cycle year x 12 + month - 1 (a cycle by the month it starts in).
struct TimeScale {
  ReportKind kind;
  int cycleDay;  // 2-28 for billing cycles; 0 or 1 for calendar months

  bool Cycles() const { return kind == ReportKind::MonthsOfYears && cycleDay > 1; }
  int64_t IndexOf(const CivilDate& date) const {
    if (kind == ReportKind::Years) return date.year;
    const CivilDate start = Cycles() ? CycleStart(date, cycleDay) : date;
    return int64_t{start.year} * kMonthsAYear + start.month - 1;
  }
  // "1994", or "MAR 1994" (the month's name from the program's texts), padded to eight.
  Name8 NameOf(int64_t index, const std::array<std::string, 13>& monthNames) const {
    const bool years = kind == ReportKind::Years;
    const int64_t year = years ? index : (index >= 0 ? index / kMonthsAYear : (index - kMonthsAYear + 1) / kMonthsAYear);
    std::string text = std::to_string(year);
    if (year >= 0 && text.size() < 4) text.insert(0, 4 - text.size(), '0');
    if (!years) text = monthNames[static_cast<size_t>(index - year * kMonthsAYear + 1)] + " " + text;
    Name8 name = kBlankName;
    std::memcpy(name.data(), text.data(), std::min(text.size(), name.size()));
    return name;
  }
};

// The bytes of the date text from its start, as one number for telling them apart.
template <size_t Length>
uint64_t LeadingDateBytes(const UsageRecord& record) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, record.dateText.data(), Length);
  return bytes;
}

// A key equal for the records of one line and different for those of any other: the year's, or
// the year's and the month's digits, of a calendar day; kNoLine for a date of no calendar day.
template <size_t Length>
struct DigitsKey {
  uint64_t operator()(const UsageRecord& record) const {
    return selection::IsCalendarDate(record.dateText) ? LeadingDateBytes<Length>(record) : kNoLine;
  }
};
// A cycle's: the year's digits and the cycle key of the month and day, which is of one cycle of a
// year (the days of January before the cycle day have a key of their own, of the cycle of the
// December before).
struct YearCycleKey {
  explicit YearCycleKey(int cycleDay) : key(cycleDay) {}
  uint64_t operator()(const UsageRecord& record) const {
    const uint32_t cycle = key(record);
    return cycle == CycleKey::kNoCycle ? kNoLine : LeadingDateBytes<4>(record) << 32 | cycle;
  }
  CycleKey key;
};

// The sums of the lines that hold records, by index, found once for each run of records.
class TimeSums {
 public:
  ReportLine& LineOf(int64_t index) {
    if (last_ == nullptr || index != lastIndex_) {
      last_ = &sums_[index];
      lastIndex_ = index;
    }
    return *last_;
  }
  const std::map<int64_t, ReportLine>& Sums() const { return sums_; }

 private:
  std::map<int64_t, ReportLine> sums_;
  ReportLine* last_ = nullptr;
  int64_t lastIndex_ = 0;
};

// Adds each record that `take` accepts to the line of its date (none for a date of no calendar
// day: the totals alone), in runs of one forum (for the prices) and one key (keyOf); the sort by
// forum and date makes the runs long, and a line is looked up once a run.
template <typename Take, typename KeyOf>
void AddTimeRecords(RecordView records, const SetupState& setup, Take take, KeyOf keyOf, const TimeScale& scale,
                    TimeSums& sums, ReportLine& totals) {
  const UsageRecord* at = records.data();
  const UsageRecord* const last = records.data() + records.size();
  uint64_t pricedName = at == last ? 0 : ~NameWord(*at);
  ForumPrices prices;
  while (at != last) {
    if (!take(*at)) {
      ++at;
      continue;
    }
    const uint64_t name = NameWord(*at);
    const uint64_t key = keyOf(*at);
    if (name != pricedName) {
      prices = PricesForForum(setup, at->forumName);
      pricedName = name;
    }
    ReportLine* line = nullptr;
    if (key != kNoLine) {
      if (const std::optional<CivilDate> date = CalendarDay(std::string_view(at->dateText.data(), 8))) {
        line = &sums.LineOf(scale.IndexOf(*date));
      }
    }
    UsageRun run;
    do {
      run.Add(*at, prices.baud1);
      ++at;
    } while (at != last && NameWord(*at) == name && take(*at) && keyOf(*at) == key);
    run.AddTo(line, totals, prices);
  }
}

// The index of a day text of the calendar, or none.
std::optional<int64_t> IndexOfDay(const TimeScale& scale, const DayText& day) {
  const std::optional<CivilDate> date = CalendarDay(std::string_view(day.data(), day.size()));
  if (!date) return std::nullopt;
  return scale.IndexOf(*date);
}

// The report's lines from the first line of the period to its last (over every record, from the
// first that holds records to the last), each named, with the sums added.
void PlaceTimeLines(Report& report, const TimeScale& scale, const TimeSums& sums,
                    const std::array<std::string, 13>& monthNames) {
  const std::map<int64_t, ReportLine>& held = sums.Sums();
  std::optional<int64_t> first, last;
  if (report.request.kind == ReportKind::Years || OverEveryRecord(report.request)) {
    if (held.empty()) return;
    first = held.begin()->first;
    last = held.rbegin()->first;
  } else {
    first = IndexOfDay(scale, report.request.from);
    last = IndexOfDay(scale, report.request.to);
    if (!first || !last || *last < *first) return;
  }
  report.timeLines.resize(static_cast<size_t>(*last - *first + 1));
  for (int64_t index = *first; index <= *last; ++index) {
    report.timeLines[static_cast<size_t>(index - *first)].name = scale.NameOf(index, monthNames);
  }
  for (const auto& [index, sum] : held) {
    if (index < *first || index > *last) continue;  // the period's own records are all within it
    ReportLine& line = report.timeLines[static_cast<size_t>(index - *first)];
    const Name8 name = line.name;
    line = sum;
    line.name = name;
  }
}

// Whether the calendar days among the records are of more than one year.
bool SeveralYears(RecordView records) {
  std::optional<uint64_t> year;
  for (const UsageRecord& record : records) {
    if (!selection::IsCalendarDate(record.dateText)) continue;
    const uint64_t digits = LeadingDateBytes<4>(record);
    if (year && *year != digits) return true;
    year = digits;
  }
  return false;
}

Report TimeReport(const ReportSources& sources, const ReportRequest& request) {
  Report report;
  report.request = request;
  ClearReportLines(report.lines);
  const TimeScale scale{request.kind, request.cycleDay};
  TimeSums sums;
  const auto add = [&](const auto& take) {
    if (request.kind == ReportKind::Years) {
      AddTimeRecords(sources.records, sources.setup, take, DigitsKey<4>{}, scale, sums, report.lines[0]);
    } else if (scale.Cycles()) {
      AddTimeRecords(sources.records, sources.setup, take, YearCycleKey(request.cycleDay), scale, sums, report.lines[0]);
    } else {
      AddTimeRecords(sources.records, sources.setup, take, DigitsKey<6>{}, scale, sums, report.lines[0]);
    }
  };
  WithSelection(request, add);
  PlaceTimeLines(report, scale, sums, sources.monthNames);
  report.label = PeriodLabel(request, sources.monthNames);
  return report;
}

}  // namespace

Report BuildMonthsOfYears(const ReportSources& sources, const ReportRequest& asked) {
  ReportRequest request = SettledRequest(sources, asked);
  request.kind = ReportKind::MonthsOfYears;
  // Over every record in calendar months, the records of one year are the program's months report.
  if (OverEveryRecord(request) && request.cycleDay <= 1 && !SeveralYears(sources.records)) {
    Report report = BuildMonthsForYear(sources);
    report.request.cycleDay = request.cycleDay;
    return report;
  }
  return TimeReport(sources, request);
}

Report BuildMonthsByCycle(const ReportSources& sources, int cycleDay) {
  return BuildMonthsOfYears(sources, {.kind = ReportKind::MonthsOfYears, .from = kOpenDay, .to = kOpenDay, .cycleDay = cycleDay});
}

Report BuildYears(const ReportSources& sources) { return TimeReport(sources, {.kind = ReportKind::Years}); }

}  // namespace tollix
