// The note on a report of one month or day of every year, or of one month's billing cycles of
// every year, whose records are of more than one year: which years it counts together, and the
// period that takes one of them alone.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/report.h"
#include "reports/report_years.h"

namespace tollix {

// "note: MAR holds records of 1993 and 1994; give 1994-03 for one year", "note: DEC: the cycles of
// 1993 and 1994 are counted together; give 1994-12 for one cycle"; none for a report of one year
// or of any other kind.
std::optional<std::string> MixedYearsNote(const Report& report, const ReportYears& years,
                                          const std::array<std::string, 13>& monthNames);

// "1994", "1993 and 1994", "1992, 1993 and 1994".
std::string YearList(const std::vector<int>& years);

}  // namespace tollix
