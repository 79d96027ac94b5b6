// The table in which every report is accumulated: the totals line and one line per forum or
// month, each with minutes and cost in two baud classes and in total.
#pragma once

#include <array>
#include <cstdint>

#include "base/name8.h"

namespace tollix {

// Sums are 64 bits wide so that no report can overflow them; the record and rate values that
// feed them keep their own widths.
struct ReportLine {
  Name8 name{};
  int64_t class1Minutes = 0;  // tenths of a minute
  int64_t class1Cost = 0;     // ten-thousandths of a dollar
  int64_t class2Minutes = 0;
  int64_t class2Cost = 0;
  int64_t totalMinutes = 0;
  int64_t totalCost = 0;
};

inline constexpr Name8 kTotalName{'T', 'o', 't', 'a', 'l', '.', '.', '.'};
inline constexpr int kReportLineCount = 101;  // entry 0 is the totals line

// Entry 0 is the totals line; entry k belongs to forum table position k, or to month k.
using ReportLines = std::array<ReportLine, kReportLineCount>;

// Only lines with minutes are shown, printed and exported.
inline bool HasMinutes(const ReportLine& line) { return line.totalMinutes > 0; }

// Adds the six sums of one line to another's; the name stays.
inline void AddSums(ReportLine& to, const ReportLine& from) {
  to.class1Minutes += from.class1Minutes;
  to.class1Cost += from.class1Cost;
  to.class2Minutes += from.class2Minutes;
  to.class2Cost += from.class2Cost;
  to.totalMinutes += from.totalMinutes;
  to.totalCost += from.totalCost;
}

}  // namespace tollix
