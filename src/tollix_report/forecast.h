// The forecast of the billing cycle that holds today: what it has cost so far, where it ends at
// that pace, and against a limit what is left, a daily allowance and the day the limit is reached.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/calendar.h"
#include "model/report.h"
#include "reports/builders.h"

namespace tollix {

struct Forecast {
  CivilDate first;  // the cycle's first and last days
  CivilDate last;
  int days = 0;      // of the cycle
  int daysGone = 0;  // from its first day to today, today included
  int daysLeft = 0;  // after today
  // So far: the records of calendar days from the first day to today, priced as the reports
  // price them.
  int64_t minutes = 0;  // tenths of a minute
  int64_t cost = 0;     // ten-thousandths of a dollar
  int64_t cents = 0;    // cost rounded half up
  int64_t projectedCents = 0;  // ProjectedCents(cost, days, daysGone)
  std::vector<int> years;      // of the records so far, ascending

  // With a limit; comparisons are in cents, over meaning more than the limit.
  std::optional<int64_t> limitCents;
  int64_t leftCents = 0;  // the limit less the cents so far; below 0 when over
  // leftCents / daysLeft rounded down; none when no day or nothing is left.
  std::optional<int64_t> dailyAllowanceCents;
  // Already over: the day at whose end the sum of the days so far first was over. Else the first
  // day at whose end the pace so far is over (ProjectedCents to that day); none when that is not
  // in this cycle.
  std::optional<CivilDate> limitReachedOn;
  int status = 0;  // 1 when the cents so far are over the limit, 6 when only the projection is, else 0

  // Asked for: the forums report of the days so far, its lines those of the forum table (as the
  // forums report's), kind ForumsForPeriod from the first day to today; totals() is the so far.
  std::optional<Report> byForum;
};

// The cycle of cycleDay (1-28; 1 is the calendar month) that holds today.
Forecast ForecastCycle(const ReportSources& sources, const CivilDate& today, int cycleDay,
                       std::optional<int64_t> limitCents, bool byForum);

// The same over the records of directories of several setups: each share holds every record,
// those its setup does not price with minutes 0, and is priced at its own setup; the sums are
// added. The shares have one forum table and month names, the first's.
Forecast ForecastCycle(std::span<const ReportSources> shares, const CivilDate& today, int cycleDay,
                       std::optional<int64_t> limitCents, bool byForum);

// The cents at the end of day `day` of a cycle at the pace of `cost` ten-thousandths of a dollar
// in `daysGone` days: cost x day / daysGone, rounded half up to the cent. 0 when no day is gone.
int64_t ProjectedCents(int64_t cost, int64_t day, int64_t daysGone);

}  // namespace tollix
