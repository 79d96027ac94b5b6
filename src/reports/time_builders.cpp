// The reports whose lines are of the years the records hold: a line a year, or a line for each
// month or billing cycle of each year, in time order, as many as the records span.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "base/digit_words.h"
#include "model/usage_record.h"
#include "reports/builders.h"
#include "reports/pricing.h"
#include "reports/record_selection.h"
#include "reports/report_label.h"

namespace tollix {

namespace {

constexpr uint64_t kNoLine = ~uint64_t{0};
constexpr int64_t kMonthsAYear = 12;

// The date text's eight bytes as one word, the first in its lowest byte.
uint64_t DateWord(const UsageRecord& record) {
  uint64_t word;
  std::memcpy(&word, record.dateText.data(), sizeof word);
  return word;
}
constexpr uint64_t kYearBytes = 0xFFFFFFFFu;          // of a date word: the year's four bytes
constexpr uint64_t kYearMonthBytes = 0xFFFFFFFFFFFFu;  // the year's and the month's

// The number that digits of a date text write.
int Digits(const DayText& date, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) value = value * 10 + (date[i] - '0');
  return value;
}
// A month or cycle as one number that counts up by one from a line to the next.
int64_t MonthIndex(int year, int month) { return int64_t{year} * kMonthsAYear + month - 1; }

// What the runs of each kind are of. Each key gives a number that is equal for the records of
// one line and differs for those of any other, kNoLine for a date of no calendar day (whose record
// counts in the totals alone); a test, cheaper than the number, that a record has a given one
// (SameAs); and the index of the line of a record of a calendar day.

// The year's digits of a calendar day; a line a year.
struct YearKey {
  uint64_t operator()(const UsageRecord& record) const {
    return selection::IsCalendarDate(record.dateText) ? (DateWord(record) & kYearBytes) : kNoLine;
  }
  auto SameAs(uint64_t key) const {
    return [key](const UsageRecord& record) { return YearKey{}(record) == key; };
  }
  static int64_t IndexOf(const UsageRecord& record) { return Digits(record.dateText, 0, 4); }
};

// The year's and the month's digits of a calendar day; a line a month of a year.
struct MonthKey {
  uint64_t operator()(const UsageRecord& record) const {
    return selection::IsCalendarDate(record.dateText) ? (DateWord(record) & kYearMonthBytes) : kNoLine;
  }
  // The same month: its six bytes, then two digits of a day within that month (the calendar
  // asked only for a day that not every month has).
  auto SameAs(uint64_t key) const {
    return [key](const UsageRecord& record) {
      if (key == kNoLine) return !selection::IsCalendarDate(record.dateText);
      const uint64_t word = DateWord(record);
      return (word & kYearMonthBytes) == key && DigitFlaws(word) == 0 &&
             selection::DayInMonth(record.dateText, static_cast<uint32_t>(KeyWord(record.dateText)));
    };
  }
  static int64_t IndexOf(const UsageRecord& record) {
    return MonthIndex(Digits(record.dateText, 0, 4), Digits(record.dateText, 4, 2));
  }
};

// The year's digits and the cycle key of the month and day, which is of one cycle within a year
// (the days of January before the cycle day have a key of their own: December's before); a line a
// billing cycle, by the month and year it starts in.
struct YearCycleKey {
  explicit YearCycleKey(int day) : cycleDay(day), key(day) {}
  uint64_t operator()(const UsageRecord& record) const {
    const uint32_t cycle = key(record);
    return cycle == CycleKey::kNoCycle ? kNoLine : (DateWord(record) & kYearBytes) << 32 | cycle;
  }
  // The same cycle of the same year (or, for the records of none, none).
  CycleKey::Same SameAs(uint64_t runKey) const {
    return key.SameAs(static_cast<uint32_t>(runKey), static_cast<uint32_t>(runKey >> 32));
  }
  int64_t IndexOf(const UsageRecord& record) const {
    const DayText& date = record.dateText;
    const int64_t month = MonthIndex(Digits(date, 0, 4), Digits(date, 4, 2));
    return Digits(date, 6, 2) >= cycleDay ? month : month - 1;
  }
  int cycleDay;
  CycleKey key;
};

// The sums of the lines by index, in one array that grows to hold each index asked for (by half
// as much again as it holds, at either end, so that growing costs a constant a line); and the
// first and last indexes asked for, which are the lines that hold records.
class TimeSums {
 public:
  ReportLine& LineOf(int64_t index) {
    lowest_ = std::min(lowest_, index);
    highest_ = std::max(highest_, index);
    const uint64_t at = static_cast<uint64_t>(index - first_);
    if (at < lines_.size()) [[likely]] return lines_[at];
    return Grown(index);
  }
  bool Empty() const { return lines_.empty(); }
  int64_t Lowest() const { return lowest_; }
  int64_t Highest() const { return highest_; }
  // The sums of the line of that index; none when no record was added to it.
  const ReportLine* Find(int64_t index) const {
    if (lines_.empty() || index < first_ || index - first_ >= static_cast<int64_t>(lines_.size())) return nullptr;
    return &lines_[static_cast<size_t>(index - first_)];
  }
  // Every line's sums added to the line given.
  void AddEveryLineTo(ReportLine& totals) const {
    for (const ReportLine& line : lines_) AddSums(totals, line);
  }

 private:
  // The array grown to hold the index; its line.
  [[gnu::noinline]] ReportLine& Grown(int64_t index) {
    if (lines_.empty()) {
      first_ = lowest_ = highest_ = index;
      lines_.resize(1);
    } else if (index < first_) {
      const size_t more = std::max(static_cast<size_t>(first_ - index), lines_.size() / 2);
      lines_.insert(lines_.begin(), more, ReportLine{});
      first_ -= static_cast<int64_t>(more);
    } else {
      const size_t needed = static_cast<size_t>(index - first_) + 1;
      lines_.resize(std::max(needed, lines_.size() + lines_.size() / 2));
    }
    return lines_[static_cast<size_t>(index - first_)];
  }

  std::vector<ReportLine> lines_;
  int64_t first_ = 0;
  int64_t lowest_ = 0, highest_ = 0;
};

// Adds each record that `take` accepts to the line of its date, or to `noLine` for a date of no
// calendar day, in runs of one forum (for the prices) and one key; the sort by forum and date
// makes the runs long. A run's line is found once. The totals are the sums of both, added last.
template <typename Take, typename Key>
void AddTimeRecords(RecordView records, const SetupState& setup, Take take, const Key& keyOf, TimeSums& sums,
                    ReportLine& noLine) {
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
    ReportLine& line = key == kNoLine ? noLine : sums.LineOf(keyOf.IndexOf(*at));
    const auto sameKey = keyOf.SameAs(key);
    UsageRun run;
    do {
      run.Add(*at, prices.baud1);
      ++at;
    } while (at != last && NameWord(*at) == name && sameKey(*at) && take(*at));
    run.AddTo(line, prices);
  }
}

// What a time line stands for: the year, or a month or a cycle (by the month it starts in).
struct TimeScale {
  bool years;
  int cycleDay;  // 2-28 for billing cycles; 0 or 1 for calendar months

  // The index of a calendar day's line, as the keys give it.
  int64_t IndexOf(const CivilDate& date) const {
    if (years) return date.year;
    const CivilDate start = cycleDay > 1 ? CycleStart(date, cycleDay) : date;
    return MonthIndex(start.year, start.month);
  }
  // "1994", or "MAR 1994" (the month's name from the program's texts), padded to eight.
  Name8 NameOf(int64_t index, const std::array<std::string, 13>& monthNames) const {
    const int64_t year = years ? index : (index >= 0 ? index / kMonthsAYear : (index - kMonthsAYear + 1) / kMonthsAYear);
    std::string text = std::to_string(year);
    if (year >= 0 && text.size() < 4) text.insert(0, 4 - text.size(), '0');
    if (!years) text = monthNames[static_cast<size_t>(index - year * kMonthsAYear + 1)] + " " + text;
    Name8 name = kBlankName;
    std::memcpy(name.data(), text.data(), std::min(text.size(), name.size()));
    return name;
  }
};

// The index of a day text of the calendar, or none.
std::optional<int64_t> IndexOfDay(const TimeScale& scale, const DayText& day) {
  const std::optional<CivilDate> date = CalendarDay(std::string_view(day.data(), day.size()));
  if (!date) return std::nullopt;
  return scale.IndexOf(*date);
}

// The report's lines from the first line of the period to its last (over every record, from the
// first that holds records to the last), each named, with their sums.
void PlaceTimeLines(Report& report, const TimeScale& scale, const TimeSums& sums,
                    const std::array<std::string, 13>& monthNames) {
  std::optional<int64_t> first, last;
  if (report.request.kind == ReportKind::Years || OverEveryRecord(report.request)) {
    if (sums.Empty()) return;
    first = sums.Lowest();
    last = sums.Highest();
  } else {
    first = IndexOfDay(scale, report.request.from);
    last = IndexOfDay(scale, report.request.to);
    if (!first || !last || *last < *first) return;
  }
  report.timeLines.resize(static_cast<size_t>(*last - *first + 1));
  for (int64_t index = *first; index <= *last; ++index) {
    ReportLine& line = report.timeLines[static_cast<size_t>(index - *first)];
    if (const ReportLine* sum = sums.Find(index)) line = *sum;
    line.name = scale.NameOf(index, monthNames);
  }
}

// Whether the calendar days among the records are of more than one year. Only a date of other
// year digits than the first calendar day's needs the calendar.
bool SeveralYears(RecordView records) {
  std::optional<uint64_t> year;
  for (const UsageRecord& record : records) {
    const uint64_t digits = DateWord(record) & kYearBytes;
    if (digits == year || !selection::IsCalendarDate(record.dateText)) continue;
    if (year) return true;
    year = digits;
  }
  return false;
}

Report TimeReport(const ReportSources& sources, const ReportRequest& request) {
  Report report;
  report.request = request;
  ClearReportLines(report.lines);
  const TimeScale scale{request.kind == ReportKind::Years, request.cycleDay};
  TimeSums sums;
  ReportLine& totals = report.lines[0];
  WithSelection(request, [&](const auto& take) {
    if (scale.years) {
      AddTimeRecords(sources.records, sources.setup, take, YearKey{}, sums, totals);
    } else if (scale.cycleDay > 1) {
      AddTimeRecords(sources.records, sources.setup, take, YearCycleKey(scale.cycleDay), sums, totals);
    } else {
      AddTimeRecords(sources.records, sources.setup, take, MonthKey{}, sums, totals);
    }
  });
  sums.AddEveryLineTo(totals);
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
