// The forecast: one walk of the records of the cycle's days so far, summed by day for the day the
// limit was passed, and by forum when asked.
#include "tollix_report/forecast.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ingest/forum_table.h"
#include "reports/pricing.h"
#include "reports/report_label.h"
#include "tollix_report/plan_pricing.h"

namespace tollix {

namespace {

// The records of calendar days from first to today into the lines (line 0 alone without a
// forum report), in runs of one forum and one day; each day's cost goes to perDay, and each
// record's year to years once.
void SumSoFar(const ReportSources& sources, const CivilDate& first, const CivilDate& today, ReportLines& lines,
              bool byForum, std::vector<int64_t>& perDay, std::vector<int>& years) {
  const int64_t firstDay = DayNumber(first);
  UsageRun run;
  ForumPrices prices;
  uint64_t runName = 0;
  int64_t runDay = -1;  // in the cycle, from 0; -1 before the first record
  int line = 0;
  const auto endRun = [&] {
    const int64_t before = lines[0].totalCost;
    run.AddTo(lines, line, prices);
    if (runDay >= 0) perDay[static_cast<size_t>(runDay)] += lines[0].totalCost - before;
  };
  for (UsageRecord record : sources.records) {  // a copy: pricing leaves negative minutes as 0 in it
    const std::optional<CivilDate> date = CalendarDay(std::string_view(record.dateText.data(), record.dateText.size()));
    if (!date || *date < first || today < *date) continue;
    const int64_t day = DayNumber(*date) - firstDay;
    if (std::find(years.begin(), years.end(), date->year) == years.end()) years.push_back(date->year);
    const bool newName = runDay < 0 || NameWord(record) != runName;
    if (newName || day != runDay) {
      endRun();
      if (newName) {
        prices = PricesForForum(sources.setup, record.forumName);
        line = byForum ? FindForum(sources.forums, record.forumName) : 0;
        runName = NameWord(record);
      }
      runDay = day;
    }
    run.Add(record, prices.baud1);
  }
  endRun();
}

}  // namespace

int64_t ProjectedCents(int64_t cost, int64_t day, int64_t daysGone) {
  if (daysGone <= 0 || cost <= 0) return 0;
  return (cost * day + 50 * daysGone) / (100 * daysGone);
}

Forecast ForecastCycle(const ReportSources& sources, const CivilDate& today, int cycleDay,
                       std::optional<int64_t> limitCents, bool byForum) {
  return ForecastCycle(std::span<const ReportSources>(&sources, 1), today, cycleDay, limitCents, byForum);
}

Forecast ForecastCycle(std::span<const ReportSources> shares, const CivilDate& today, int cycleDay,
                       std::optional<int64_t> limitCents, bool byForum) {
  const ReportSources& sources = shares.front();
  Forecast forecast;
  forecast.first = CycleStart(today, cycleDay);
  forecast.last = CycleEnd(forecast.first, cycleDay);
  forecast.days = static_cast<int>(DayNumber(forecast.last) - DayNumber(forecast.first) + 1);
  forecast.daysGone = static_cast<int>(DayNumber(today) - DayNumber(forecast.first) + 1);
  forecast.daysLeft = forecast.days - forecast.daysGone;

  Report report;
  report.request = {.kind = ReportKind::ForumsForPeriod, .from = DayTextOf(forecast.first), .to = DayTextOf(today)};
  ClearReportLines(report.lines);
  std::vector<int64_t> perDay(static_cast<size_t>(std::max(forecast.daysGone, 0)), 0);
  for (const ReportSources& share : shares) {
    SumSoFar(share, forecast.first, today, report.lines, byForum, perDay, forecast.years);
  }
  std::sort(forecast.years.begin(), forecast.years.end());
  forecast.minutes = report.totals().totalMinutes;
  forecast.cost = report.totals().totalCost;
  forecast.cents = CentsOf(forecast.cost);
  forecast.projectedCents = ProjectedCents(forecast.cost, forecast.days, forecast.daysGone);
  if (byForum) {
    report.label = PeriodLabel(report.request, sources.monthNames);
    NameReportLines(report, sources.forums, sources.monthNames);
    forecast.byForum = std::move(report);
  }
  if (!limitCents) return forecast;

  const int64_t limit = *limitCents;
  forecast.limitCents = limit;
  forecast.leftCents = limit - forecast.cents;
  if (forecast.daysLeft > 0 && forecast.leftCents > 0) forecast.dailyAllowanceCents = forecast.leftCents / forecast.daysLeft;
  if (forecast.cents > limit) {
    forecast.status = 1;
    int64_t sum = 0;
    for (size_t d = 0; d < perDay.size(); ++d) {
      sum += perDay[d];
      if (CentsOf(sum) > limit) {
        forecast.limitReachedOn = AddDays(forecast.first, static_cast<int64_t>(d));
        break;
      }
    }
    return forecast;
  }
  for (int day = forecast.daysGone + 1; day <= forecast.days; ++day) {
    if (ProjectedCents(forecast.cost, day, forecast.daysGone) > limit) {
      forecast.status = 6;
      forecast.limitReachedOn = AddDays(forecast.first, day - 1);
      break;
    }
  }
  return forecast;
}

}  // namespace tollix
