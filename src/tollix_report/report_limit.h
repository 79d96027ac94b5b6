// --limit: which lines of a built report cost more than a budget. The forums report compares
// its totals line, the months and years reports each of their lines, in dollars rounded to the
// cent as shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/report.h"

namespace tollix {

struct LineOverLimit {
  std::string name;     // "Total" for the forums report, else the line's name ("MAR", "MAR 1994", "1994")
  std::string dollars;  // as the report shows them: "155.14"
};

struct LimitCheck {
  int64_t cents = 0;  // the limit
  std::vector<LineOverLimit> over;  // in the report's order; equal to the limit is not over
};

LimitCheck CheckLimit(const Report& report, int64_t limitCents);

// Cents as dollars with two decimals: "150.00".
std::string CentsText(int64_t cents);

// The line of standard error for a line over the limit:
// "JAN $155.14 is over the limit of $150.00".
std::string OverLimitMessage(const LineOverLimit& line, int64_t limitCents);

}  // namespace tollix
