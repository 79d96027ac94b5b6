// A built report as one value: what was asked, the label it is known by, its named lines and
// the totals. The builders make it; the viewer, the printout and every format of tollix-report
// read it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/report_lines.h"

namespace tollix {

// The first four are the program's own. ForumsForCycle is one month's billing cycle (months that
// start on a billing day) of every year, by forum. MonthsOfYears has a line for each month, or
// billing cycle, of each year in time order; Years a line for each year.
enum class ReportKind : uint8_t {
  ForumsByYear, ForumsForMonth, ForumsForDay, MonthsForYear, ForumsForPeriod, ForumsForCycle, MonthsOfYears, Years
};

// One line a forum (the forum table's order, CatchAll first), or else one a month or a year.
constexpr bool IsForumReport(ReportKind kind) {
  return kind != ReportKind::MonthsForYear && kind != ReportKind::MonthsOfYears && kind != ReportKind::Years;
}
// The kinds whose lines are of the years the records hold, as many as they span (timeLines).
constexpr bool HasTimeLines(ReportKind kind) { return kind == ReportKind::MonthsOfYears || kind == ReportKind::Years; }

// A day as the usage records hold dates: "YYYYMMDD".
using DayText = std::array<char, 8>;
// A side of a period left open (all zero bytes): the period then runs from the first record, or
// to the last.
inline constexpr DayText kOpenDay{};
inline bool IsOpenDay(const DayText& day) { return day == kOpenDay; }

// How a period was named, which its label follows: by its first and last days ("03-15-1994 TO
// 04-14-1994"), or as a year ("1994"), a year's month ("MAR 1994") or one day ("03-15-1994").
enum class PeriodForm : uint8_t { Days, Year, Month, Day };

// What is asked: the kind and, as the kind needs them, a month, a month and a day, a period, or a
// cycle's month and its first day.
struct ReportRequest {
  ReportKind kind = ReportKind::ForumsByYear;
  int month = 0;  // 1-12, for one month, one day or one cycle
  int day = 0;    // 1-31, for one day
  DayText from{};  // a period: both days included; kOpenDay for an open side
  DayText to{};
  PeriodForm form = PeriodForm::Days;
  // The day (1-28) each billing month starts on, 1 being the calendar month; 0 when not asked. A
  // record of day D of month M of year Y belongs to the cycle that starts on that day of M/Y when
  // D >= cycleDay, else to the one that starts in the month before (December of Y-1 for January).
  int cycleDay = 0;
};

// MonthsOfYears over every record rather than a period: both sides open.
inline bool OverEveryRecord(const ReportRequest& request) { return IsOpenDay(request.from) && IsOpenDay(request.to); }
// Whether the request takes the records of a period of days (from and to), not those of a month
// or day of every year or every record.
inline bool TakesPeriod(const ReportRequest& request) {
  return request.kind == ReportKind::ForumsForPeriod ||
         (request.kind == ReportKind::MonthsOfYears && !OverEveryRecord(request));
}

struct Report {
  ReportRequest request;
  // In the PC character set: "YEAR", "MAR", "JAN   5", "02-14-1994 TO 03-05-1994", "03-15 TO 04-14",
  // "1994", "MAR 1994", "03-15-1994".
  std::string label;
  // Line 0 is the totals; lines 1 to count are named after their forum or month.
  ReportLines lines;
  int count = 0;  // the forum table's count, or 12; 0 for the kinds of time lines
  // The kinds of time lines (HasTimeLines): a line for each year, or each month or cycle of each
  // year, from the first to the last of the period, in time order, named "1994" or "MAR 1994".
  // Years of logs are any number of lines, so they are held here; `lines` keeps the totals alone.
  std::vector<ReportLine> timeLines;

  const ReportLine& totals() const { return lines[0]; }
  // count, kept within the table, for the readers that walk lines 1 to count.
  int LastLine() const { return count < 0 ? 0 : (count < kReportLineCount ? count : kReportLineCount - 1); }
  // Every line of the report in its order, the totals not among them: lines 1 to count of the
  // table, or the time lines.
  std::span<const ReportLine> Lines() const {
    if (HasTimeLines(request.kind)) return timeLines;
    return std::span<const ReportLine>(lines).subspan(1, static_cast<size_t>(LastLine()));
  }
};

}  // namespace tollix
