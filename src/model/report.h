// A built report as one value: what was asked, the label it is known by, its named lines and
// the totals. The builders make it; the viewer, the printout and every format of tollix-report
// read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/report_lines.h"

namespace tollix {

// The cycle kinds are months that start on a billing day: ForumsForCycle one of them, by forum;
// MonthsByCycle the year, one line a cycle.
enum class ReportKind : uint8_t {
  ForumsByYear, ForumsForMonth, ForumsForDay, MonthsForYear, ForumsForPeriod, ForumsForCycle, MonthsByCycle
};

// One line a forum (the forum table's order, CatchAll first), or else one a month.
constexpr bool IsForumReport(ReportKind kind) {
  return kind != ReportKind::MonthsForYear && kind != ReportKind::MonthsByCycle;
}

// A day as the usage records hold dates: "YYYYMMDD".
using DayText = std::array<char, 8>;
// A side of a period left open (all zero bytes): the period then runs from the first record, or
// to the last.
inline constexpr DayText kOpenDay{};
inline bool IsOpenDay(const DayText& day) { return day == kOpenDay; }

// What is asked: the kind and, as the kind needs them, a month, a month and a day, a period, or a
// cycle's month and its first day.
struct ReportRequest {
  ReportKind kind = ReportKind::ForumsByYear;
  int month = 0;  // 1-12, for one month, one day or one cycle
  int day = 0;    // 1-31, for one day
  DayText from{};  // a period: both days included; kOpenDay for an open side
  DayText to{};
  // The cycle kinds: the day (1-28) each month starts on, 1 being the calendar month. A record of
  // day D of month M belongs to cycle M when D >= cycleDay, else to cycle M - 1 (January's to
  // December).
  int cycleDay = 0;
};

struct Report {
  ReportRequest request;
  // In the PC character set: "YEAR", "MAR", "JAN   5", "02-14-1994 TO 03-05-1994", "03-15 TO 04-14".
  std::string label;
  // Line 0 is the totals; lines 1 to count are named after their forum or month.
  ReportLines lines;
  int count = 0;  // the forum table's count, or 12

  const ReportLine& totals() const { return lines[0]; }
  // count, kept within the table, for the readers that walk lines 1 to count.
  int LastLine() const { return count < 0 ? 0 : (count < kReportLineCount ? count : kReportLineCount - 1); }
};

}  // namespace tollix
