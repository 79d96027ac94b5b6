// The years of a report: those of the records of calendar days that its period takes, and for
// one month's billing cycles of every year, the years those cycles start in.
#pragma once

#include <vector>

#include "model/report.h"
#include "reports/builders.h"

namespace tollix {

struct ReportYears {
  std::vector<int> years;  // ascending
  // A month's billing cycles of every year (ForumsForCycle, a cycle day of 2 to 28): the years
  // the cycles of its records start in, ascending (the year before for January's days before the
  // cycle day); empty for any other report.
  std::vector<int> cycleYears;
};

// Of the records the report took (its request, settled as the builder settled it).
ReportYears YearsOf(const ReportSources& sources, const Report& report);

}  // namespace tollix
