// The forecast against cases worked by hand: the first, a middle and the last day of a cycle,
// with a limit under, reached at this pace and over, and a cycle that starts in the year before.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ingest/forum_table.h"
#include "reports/report_fixtures.h"
#include "tollix_report/forecast.h"
#include "tollix_report/report_values.h"

namespace tollix {
namespace {

using testkit::RecordFields;

CivilDate Day(int year, int month, int day) { return {year, month, day}; }

// $5.95 an hour at 2400 baud (100 ten-thousandths a tenth of a minute: $10.00 for 100 minutes)
// and $11.95 at any other (200), and the records of a month with one a week or so.
struct ForecastRig {
  ForecastRig() {
    setup.baud1 = 2400;
    setup.rate1 = 5950;
    setup.rate2 = 11950;
    const std::vector<RecordFields> records = {
        {"ALPHA", "19940228", 2400, 1000},  // the cycle before
        {"ALPHA", "19940301", 2400, 1000},  // $10.00
        {"ALPHA", "19940310", 2400, 1000},  // $10.00
        {"ALPHA", "19940320", 2400, 1000},  // $10.00, after the middle day
        {"ALPHA", "19940332", 2400, 1000},  // no calendar day
        {"BETA", "19940315", 9600, 500},    // $10.00
        {"BETA", "19940401", 9600, 500},    // the cycle after
    };
    store.records.assign(records.size() + 1, UsageRecord{});
    for (size_t i = 0; i < records.size(); ++i) store.records[i + 1] = testkit::MakeRecord(records[i]);
    store.count = static_cast<int16_t>(records.size());
    forums.names[1] = testkit::NameOf("CatchAll");
    forums.names[2] = testkit::NameOf("ALPHA");
    forums.names[3] = testkit::NameOf("BETA");
    forums.count = 3;
    monthNames = {"", "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  }
  ReportSources Sources() { return {HeldRecords(store), forums, setup, monthNames}; }

  UsageStore store;
  ForumTable forums;
  SetupState setup;
  std::array<std::string, 13> monthNames;
};

TEST(Forecast, TheCycleSoFarAndItsEndAtThisPace) {
  ForecastRig rig;
  const struct {
    const char* what;
    CivilDate today;
    int daysGone, daysLeft;
    int64_t minutes, cents, projectedCents;
  } cases[] = {
      {"the first day", Day(1994, 3, 1), 1, 30, 1000, 1000, 31000},
      {"a middle day: $30.00 in 15 days is $62.00 in 31", Day(1994, 3, 15), 15, 16, 2500, 3000, 6200},
      {"the last day", Day(1994, 3, 31), 31, 0, 3500, 4000, 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Forecast forecast = ForecastCycle(rig.Sources(), c.today, 1, std::nullopt, false);
    EXPECT_EQ(forecast.first, Day(1994, 3, 1));
    EXPECT_EQ(forecast.last, Day(1994, 3, 31));
    EXPECT_EQ(forecast.days, 31);
    EXPECT_EQ(forecast.daysGone, c.daysGone);
    EXPECT_EQ(forecast.daysLeft, c.daysLeft);
    EXPECT_EQ(forecast.minutes, c.minutes);
    EXPECT_EQ(forecast.cents, c.cents);
    EXPECT_EQ(forecast.projectedCents, c.projectedCents);
    EXPECT_FALSE(forecast.limitCents.has_value());
    EXPECT_EQ(forecast.status, 0);
    EXPECT_FALSE(forecast.byForum.has_value());
  }
}

TEST(Forecast, AgainstALimit) {
  ForecastRig rig;
  const struct {
    const char* what;
    CivilDate today;
    int64_t limit;
    int64_t left;
    std::optional<int64_t> allowance;
    std::optional<CivilDate> reached;
    int status;
  } cases[] = {
      // $70.00 left for 16 days is $4.375 a day, $4.37 rounded down.
      {"under", Day(1994, 3, 15), 10000, 7000, 437, std::nullopt, 0},
      // At $2.00 a day, the end of the 25th is $50.00, not over; the 26th's is.
      {"reached at this pace", Day(1994, 3, 15), 5000, 2000, 125, Day(1994, 3, 26), 6},
      {"equal to the limit is not over", Day(1994, 3, 15), 3000, 0, std::nullopt, Day(1994, 3, 16), 6},
      // The sum passed $15.00 with the session of the 10th.
      {"over", Day(1994, 3, 15), 1500, -1500, std::nullopt, Day(1994, 3, 10), 1},
      {"the first day, reached on the last", Day(1994, 3, 1), 30000, 29000, 966, Day(1994, 3, 31), 6},
      {"the first day, over at once", Day(1994, 3, 1), 999, -1, std::nullopt, Day(1994, 3, 1), 1},
      {"the last day, at the limit", Day(1994, 3, 31), 4000, 0, std::nullopt, std::nullopt, 0},
      {"the last day, over", Day(1994, 3, 31), 3999, -1, std::nullopt, Day(1994, 3, 20), 1},
      {"the last day, under: no day left for an allowance", Day(1994, 3, 31), 5000, 1000, std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Forecast forecast = ForecastCycle(rig.Sources(), c.today, 1, c.limit, false);
    EXPECT_EQ(forecast.limitCents, c.limit);
    EXPECT_EQ(forecast.leftCents, c.left);
    EXPECT_EQ(forecast.dailyAllowanceCents, c.allowance);
    EXPECT_EQ(forecast.limitReachedOn, c.reached);
    EXPECT_EQ(forecast.status, c.status);
  }
}

// Cycles from the 15th: on 5 January the cycle is 15 December to 14 January.
TEST(Forecast, ACycleDayAcrossTheNewYear) {
  ForecastRig rig;
  rig.store.records[1] = testkit::MakeRecord({"ALPHA", "19931215", 2400, 1000});
  rig.store.records[2] = testkit::MakeRecord({"ALPHA", "19940105", 2400, 100});
  rig.store.records[3] = testkit::MakeRecord({"ALPHA", "19940114", 2400, 100});
  rig.store.count = 3;
  const Forecast forecast = ForecastCycle(rig.Sources(), Day(1994, 1, 5), 15, std::nullopt, false);
  EXPECT_EQ(forecast.first, Day(1993, 12, 15));
  EXPECT_EQ(forecast.last, Day(1994, 1, 14));
  EXPECT_EQ(forecast.days, 31);
  EXPECT_EQ(forecast.daysGone, 22);
  EXPECT_EQ(forecast.daysLeft, 9);
  EXPECT_EQ(forecast.minutes, 1100);
  EXPECT_EQ(forecast.cents, 1100);
  EXPECT_EQ(forecast.projectedCents, 1550);  // $11.00 x 31 / 22 = $15.5000
}

TEST(Forecast, ByForumTheForumsReportOfTheDaysSoFar) {
  ForecastRig rig;
  const Forecast forecast = ForecastCycle(rig.Sources(), Day(1994, 3, 15), 1, std::nullopt, true);
  ASSERT_TRUE(forecast.byForum.has_value());
  const Report& report = *forecast.byForum;
  EXPECT_EQ(report.request.kind, ReportKind::ForumsForPeriod);
  EXPECT_EQ(report.label, "03-01-1994 TO 03-15-1994");
  EXPECT_EQ(report.count, 3);
  EXPECT_EQ(NameText(report.lines[2].name), "ALPHA");
  EXPECT_EQ(report.lines[2].class1Minutes, 2000);
  EXPECT_EQ(report.lines[2].totalCost, 200000);
  EXPECT_EQ(report.lines[3].class2Minutes, 500);
  EXPECT_EQ(report.lines[3].totalCost, 100000);
  EXPECT_EQ(report.totals().totalCost, forecast.cost);
}

TEST(ProjectedCents, HalfACentUp) {
  const struct {
    int64_t cost, day, daysGone, cents;
  } cases[] = {
      {10050, 31, 2, 1558},  // 155,775 ten-thousandths
      {49, 1, 1, 0},
      {50, 1, 1, 1},
      {149, 3, 3, 1},
      {0, 31, 5, 0},
      {100, 31, 0, 0},  // no day gone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cost) + " x " + std::to_string(c.day) + " / " + std::to_string(c.daysGone));
    EXPECT_EQ(ProjectedCents(c.cost, c.day, c.daysGone), c.cents);
  }
}

}  // namespace
}  // namespace tollix
