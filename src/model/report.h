// A built report as one value: what was asked, the label it is known by, its named lines and
// the totals. The builders make it; the viewer, the printout and every export format read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/report_lines.h"

namespace tollix {

enum class ReportKind : uint8_t { ForumsByYear, ForumsForMonth, ForumsForDay, MonthsForYear, ForumsForPeriod };

// One line a forum (the forum table's order, CatchAll first), or else one a calendar month.
constexpr bool IsForumReport(ReportKind kind) { return kind != ReportKind::MonthsForYear; }

// A day as the usage records hold dates: "YYYYMMDD".
using DayText = std::array<char, 8>;

// What is asked: the kind and, as the kind needs them, a month, a month and a day, or a period.
struct ReportRequest {
  ReportKind kind = ReportKind::ForumsByYear;
  int month = 0;  // 1-12, for one month or one day
  int day = 0;    // 1-31, for one day
  DayText from{};  // a period: both days included
  DayText to{};
};

struct Report {
  ReportRequest request;
  // In the PC character set: "YEAR", "MAR", "JAN   5", "02-14-1994 TO 03-05-1994".
  std::string label;
  // Line 0 is the totals; lines 1 to count are named after their forum or month.
  ReportLines lines;
  int count = 0;  // the forum table's count, or 12

  const ReportLine& totals() const { return lines[0]; }
  // count, kept within the table, for the readers that walk lines 1 to count.
  int LastLine() const { return count < 0 ? 0 : (count < kReportLineCount ? count : kReportLineCount - 1); }
};

// The reports' member of the program state: the report last built, all zero before the first.
struct ReportState {
  Report report;
  ReportState() {
    for (ReportLine& line : report.lines) line.name = Name8{};
  }
};

}  // namespace tollix
