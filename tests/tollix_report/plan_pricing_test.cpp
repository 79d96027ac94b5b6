// Plan pricing against cases worked by hand, the setup's own line against the forums report, the
// cycles of a line, and the order of the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "reports/builders.h"
#include "reports/report_fixtures.h"
#include "report_rig.h"
#include "tollix_report/plan_pricing.h"
#include "tollix_report/plans_file.h"

namespace tollix {
namespace {

using testkit::RecordFields;

UsageStore StoreOf(const std::vector<RecordFields>& records) {
  UsageStore store;
  store.records.assign(records.size() + 1, UsageRecord{});
  for (size_t i = 0; i < records.size(); ++i) store.records[i + 1] = testkit::MakeRecord(records[i]);
  store.count = static_cast<int16_t>(records.size());
  store.limit = store.count;
  return store;
}

CivilDate Day(int year, int month, int day) { return {year, month, day}; }

PlanRate Other(int64_t thousandths, std::optional<CivilDate> from = std::nullopt) {
  return {.other = true, .baud = 0, .from = from, .thousandths = thousandths};
}
PlanRate AtBaud(int16_t baud, int64_t thousandths, std::optional<CivilDate> from = std::nullopt) {
  return {.other = false, .baud = baud, .from = from, .thousandths = thousandths};
}

constexpr int64_t kSixDollars = 6000;  // an hour: 100 ten-thousandths a tenth of a minute

// Each case worked by hand; the plan's other rate is $6.00 an hour unless it says otherwise.
TEST(PricePlan, HandWorkedCases) {
  const struct {
    const char* what;
    Plan plan;
    std::vector<RecordFields> records;
    std::optional<DayPeriod> period;
    int64_t cycles, billedTenths, feeCents, cost, cents;
  } cases[] = {
      {"an increment of a minute: 12.3 bills 13, 5.0 bills 5",
       {.name = "P", .incrementTenths = 10, .rates = {Other(kSixDollars)}},
       {{"A", "19940305", 2400, 123}, {"A", "19940306", 2400, 50}},
       std::nullopt, 1, 180, 0, 18000, 180},
      {"a minimum of 2 minutes, for 0.5, no and negative minutes too",
       {.name = "P", .minimumTenths = 20, .rates = {Other(kSixDollars)}},
       {{"A", "19940305", 2400, 5}, {"A", "19940306", 2400, 0}, {"A", "19940307", 2400, -5}, {"A", "19940308", 2400, 31}},
       std::nullopt, 1, 91, 0, 9100, 91},
      // Time order: C (2400) uses 10.0 included minutes, B (2400) 20.0 of its 25.0, A (9600,
      // $12) pays all of its 20.0; April's session has the included time again. In store
      // order A would have used it up first and cost half as much.
      {"included time used in time order within each cycle",
       {.name = "P", .includedTenths = 300, .rates = {AtBaud(2400, kSixDollars), Other(12000)}},
       {{"A", "19940310", 9600, 200, "200000"}, {"B", "19940303", 2400, 250, "090000"},
        {"C", "19940303", 2400, 100, "080000"}, {"D", "19940401", 2400, 100}},
       std::nullopt, 2, 650, 0, 5000 + 40000, 450},
      {"time texts of other than six digits are in the order of their bytes",
       {.name = "P", .includedTenths = 300, .rates = {AtBaud(2400, kSixDollars), Other(12000)}},
       {{"A", "19940303", 9600, 200, "20:00"}, {"B", "19940303", 2400, 250, " 9:00"}, {"C", "19940303", 2400, 100, " 8:00"}},
       std::nullopt, 1, 550, 0, 5000 + 40000, 450},
      {"a time text of six digits that is no time of day is in the order of its bytes too",
       {.name = "P", .includedTenths = 300, .rates = {AtBaud(2400, kSixDollars), Other(12000)}},
       {{"A", "19940303", 9600, 200, "240000"}, {"B", "19940303", 2400, 250, "235959"}},
       std::nullopt, 1, 450, 0, 30000, 300},
      {"sessions of one day and time take the included time in store order",
       {.name = "P", .includedTenths = 100, .rates = {AtBaud(2400, kSixDollars), Other(12000)}},
       {{"A", "19940303", 9600, 100, "080000"}, {"B", "19940303", 2400, 100, "080000"}},
       std::nullopt, 1, 200, 0, 10000, 100},
      // $6 until the 16th, $12 from it (that day too); 2400 baud is $3 from the 20th and before
      // it falls back to "other".
      {"a rate that starts mid-cycle, and a baud whose rate starts later",
       {.name = "P", .rates = {Other(kSixDollars), Other(12000, Day(1994, 3, 16)), AtBaud(2400, 3000, Day(1994, 3, 20))}},
       {{"A", "19940310", 2400, 100}, {"A", "19940316", 9600, 100}, {"A", "19940318", 2400, 100},
        {"A", "19940325", 2400, 100}, {"A", "19940325", 9600, 100}},
       std::nullopt, 1, 500, 0, 10000 + 20000 + 20000 + 5000 + 20000, 750},
      {"a free forum is billed nothing and uses no included time",
       {.name = "P", .includedTenths = 100, .freeForums = {testkit::NameOf("HELPDESK")}, .rates = {Other(kSixDollars)}},
       {{"HELPDESK", "19940301", 2400, 500}, {"OTHER", "19940302", 2400, 150}},
       std::nullopt, 1, 150, 0, 5000, 50},
      // Cycles from the 15th: Feb 15 - Mar 14, Mar 15 - Apr 14, Apr 15 - May 14; only Apr 14's
      // session finds its cycle's 10.0 included minutes used.
      {"cycles that start on the 15th, each with its fee and included time",
       {.name = "P", .feeCents = 500, .includedTenths = 100, .cycleDay = 15, .rates = {Other(kSixDollars)}},
       {{"A", "19940314", 2400, 100}, {"A", "19940315", 2400, 100}, {"A", "19940414", 2400, 100}, {"A", "19940415", 2400, 100}},
       std::nullopt, 3, 400, 1500, 10000, 1600},
      {"a fee for every cycle of the period, those without a session too",
       {.name = "P", .feeCents = 995, .rates = {Other(kSixDollars)}},
       {{"A", "19940215", 2400, 60}},
       DayPeriod{Day(1994, 1, 1), Day(1994, 3, 31)}, 3, 60, 2985, 6000, 3045},
      {"a period across the new year: its records only, its cycles' fees",
       {.name = "P", .feeCents = 100, .cycleDay = 15, .rates = {Other(kSixDollars)}},
       {{"A", "19931219", 2400, 100}, {"A", "19940110", 2400, 100}, {"A", "19940121", 2400, 100}},
       DayPeriod{Day(1993, 12, 20), Day(1994, 1, 20)}, 2, 100, 200, 10000, 300},
      // $1.23 an hour: 0.1 minute is 20.5 ten-thousandths, 21 each; summed first it would be 62.
      {"each session's cost is rounded half up",
       {.name = "P", .rates = {Other(1230)}},
       {{"A", "19940301", 2400, 1, "080000"}, {"A", "19940301", 2400, 1, "090000"}, {"A", "19940301", 2400, 1, "100000"}},
       std::nullopt, 1, 3, 0, 63, 1},
      {"no session and no period: no cycle, no fee",
       {.name = "P", .feeCents = 995, .rates = {Other(kSixDollars)}}, {}, std::nullopt, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const UsageStore store = StoreOf(c.records);
    const PlanLine line = PricePlan(SessionsOf(HeldRecords(store), c.period), c.plan, false);
    EXPECT_EQ(line.name, "P");
    EXPECT_EQ(line.cycles, c.cycles);
    EXPECT_EQ(line.billedTenths, c.billedTenths);
    EXPECT_EQ(line.feeCents, c.feeCents);
    EXPECT_EQ(line.cost, c.cost);
    EXPECT_EQ(line.cents, c.cents);
    EXPECT_TRUE(line.byCycle.empty());
  }
}

// Many sessions of few minutes each, as a year of logs has them, are billed from a table of each
// count of minutes: 0.0 to 1.9 minutes three times over, $6.00 an hour.
TEST(PricePlan, ManyShortSessions) {
  std::vector<RecordFields> records;
  for (int round = 0; round < 3; ++round) {
    for (int16_t tenths = 0; tenths < 20; ++tenths) records.push_back({"A", "19940305", 2400, tenths});
  }
  const UsageStore store = StoreOf(records);
  const PlanSessions sessions = SessionsOf(HeldRecords(store), std::nullopt);
  const struct {
    const char* what;
    int64_t incrementTenths, minimumTenths, billedTenths;
  } cases[] = {
      // 0.0 bills the minimum, 0.5; 0.1 to 1.0 bill 1.0; 1.1 to 1.9 bill 2.0.
      {"whole minutes, at least half a minute", 10, 5, 3 * (5 + 10 * 10 + 9 * 20)},
      // 0.0 to 0.4 bill 0.5; the others their own.
      {"tenths, at least half a minute", 1, 5, 3 * (5 * 5 + (5 + 19) * 15 / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Plan plan{.name = "P", .incrementTenths = c.incrementTenths, .minimumTenths = c.minimumTenths, .rates = {Other(kSixDollars)}};
    const PlanLine line = PricePlan(sessions, plan, false);
    EXPECT_EQ(line.billedTenths, c.billedTenths);
    EXPECT_EQ(line.cost, 100 * c.billedTenths);
  }
}

TEST(PricePlan, EachCycleOfTheSpanWithItsFiguresAndFee) {
  const Plan plan{.name = "P", .feeCents = 500, .includedTenths = 100, .cycleDay = 15, .rates = {Other(kSixDollars)}};
  const UsageStore store = StoreOf(
      {{"A", "19940314", 2400, 100}, {"A", "19940315", 2400, 100}, {"A", "19940414", 2400, 100}, {"A", "19940415", 2400, 100}});
  const PlanLine line = PricePlan(SessionsOf(HeldRecords(store), DayPeriod{Day(1994, 2, 20), Day(1994, 6, 30)}), plan, true);
  const struct {
    CivilDate first, last;
    int64_t billedTenths, cost, cents;
  } cycles[] = {
      {Day(1994, 2, 15), Day(1994, 3, 14), 100, 0, 500},
      {Day(1994, 3, 15), Day(1994, 4, 14), 200, 10000, 600},
      {Day(1994, 4, 15), Day(1994, 5, 14), 100, 0, 500},
      {Day(1994, 5, 15), Day(1994, 6, 14), 0, 0, 500},
      {Day(1994, 6, 15), Day(1994, 7, 14), 0, 0, 500},
  };
  ASSERT_EQ(line.byCycle.size(), std::size(cycles));
  EXPECT_EQ(line.cycles, 5);
  EXPECT_EQ(line.cents, 2600);
  for (size_t k = 0; k < std::size(cycles); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(line.byCycle[k].first, cycles[k].first);
    EXPECT_EQ(line.byCycle[k].last, cycles[k].last);
    EXPECT_EQ(line.byCycle[k].billedTenths, cycles[k].billedTenths);
    EXPECT_EQ(line.byCycle[k].feeCents, 500);
    EXPECT_EQ(line.byCycle[k].cost, cycles[k].cost);
    EXPECT_EQ(line.byCycle[k].cents, cycles[k].cents);
  }
}

TEST(SessionsOf, RecordsOfNoCalendarDayAreCountedNotPriced) {
  const UsageStore store = StoreOf({{"A", "19940230", 2400, 100}, {"A", "19941301", 2400, 100}, {"A", "1994 3 1", 2400, 100},
                                    {"A", "19940301", 2400, 100}});
  const struct {
    const char* what;
    std::optional<DayPeriod> period;
    size_t sessions;
    int64_t ofNoDay;
  } cases[] = {
      {"no period: every one", std::nullopt, 1, 3},
      {"February: none falls in its date texts", DayPeriod{Day(1994, 2, 1), Day(1994, 2, 28)}, 0, 0},
      {"February to March: 19940230 does", DayPeriod{Day(1994, 2, 1), Day(1994, 3, 31)}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PlanSessions sessions = SessionsOf(HeldRecords(store), c.period);
    EXPECT_EQ(sessions.sessions.size(), c.sessions);
    EXPECT_EQ(sessions.recordsOfNoDay, c.ofNoDay);
  }
}

// Records of three years from forums in store order (by forum, date and time, as the load sorts
// them), put in time order: as a stable sort by day and time text puts them, for the whole store
// and for a period, where every time is a time of day and where one is not.
TEST(SessionsOf, InTheOrderOfASortByDayAndTime) {
  std::vector<RecordFields> fields;
  std::vector<std::string> texts;  // the date and time texts the fields point into
  texts.reserve(6000);
  uint32_t random = 1994;
  const auto next = [&](uint32_t below) {
    random = random * 1103515245u + 12345u;
    return (random >> 8) % below;
  };
  for (int forum = 0; forum < 30; ++forum) {
    for (int i = 0; i < 80; ++i) {
      char date[9], time[7];
      std::snprintf(date, sizeof date, "%04u%02u%02u", 1993 + next(3), 1 + next(12), 1 + next(28));
      std::snprintf(time, sizeof time, "%02u%02u%02u", next(24), next(60), next(3));  // many equal times
      texts.emplace_back(date);
      texts.emplace_back(time);
    }
  }
  for (size_t i = 0; i < texts.size(); i += 2) {
    static const std::string kNames[30] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9",
                                           "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9",
                                           "C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"};
    fields.push_back({kNames[i / 160], texts[i], static_cast<int16_t>(i % 3 == 0 ? 2400 : 9600),
                      static_cast<int16_t>(i % 700), texts[i + 1]});
  }
  for (const bool clock : {true, false}) {
    if (!clock) fields[100].time = "246000";  // no time of day: the time texts compared as bytes
    UsageStore store = StoreOf(fields);
    std::stable_sort(store.records.begin() + 1, store.records.end(), SortKeyLess);
    for (const std::optional<DayPeriod>& period : {std::optional<DayPeriod>(), std::optional<DayPeriod>({Day(1993, 6, 1), Day(1994, 6, 30)})}) {
      SCOPED_TRACE(std::string(clock ? "times of day" : "a time of no day") + (period ? ", a period" : ""));
      std::vector<const UsageRecord*> expected;
      for (const UsageRecord& record : HeldRecords(store)) {
        const CivilDate date = *CalendarDay(std::string_view(record.dateText.data(), 8));
        if (!period || (!(date < period->first) && !(period->last < date))) expected.push_back(&record);
      }
      std::stable_sort(expected.begin(), expected.end(), [](const UsageRecord* a, const UsageRecord* b) {
        return std::tie(a->dateText, a->timeText) < std::tie(b->dateText, b->timeText);
      });
      const PlanSessions sessions = SessionsOf(HeldRecords(store), period);
      ASSERT_EQ(sessions.sessions.size(), expected.size());
      size_t day = 0;
      for (size_t k = 0; k < expected.size(); ++k) {
        const PlanSession& session = sessions.sessions[k];
        ASSERT_EQ(sessions.forumNames[session.forum], expected[k]->forumName) << k;
        ASSERT_EQ(session.minutes, expected[k]->minutes.Get()) << k;
        ASSERT_EQ(sessions.bauds[session.baud], expected[k]->baud.Get()) << k;
        if (day + 1 < sessions.days.size() && sessions.days[day + 1].first == k) ++day;
        ASSERT_EQ(DayTextOf(DateOfDayNumber(sessions.days[day].day)), expected[k]->dateText) << k;
      }
      EXPECT_EQ(day + 1, sessions.days.size());
    }
  }
}

// $12.80 an hour at 2400 baud (214 a tenth), $22.80 at any other (380), HELPDESK free: the
// program's own prices of a record.
TEST(PriceSetupLine, PricesAsTheReportsDo) {
  SetupState setup;
  setup.baud1 = 2400;
  setup.rate1 = 12800;
  setup.rate2 = 22800;
  setup.freeForums[0] = testkit::NameOf("HELPDESK");
  const UsageStore store = StoreOf({{"CHESS", "19940301", 2400, 153}, {"CHESS", "19940302", 9600, 10},
                                    {"CHESS", "19940303", 9600, -7}, {"HELPDESK", "19940401", 2400, 600}});
  const PlanLine line = PriceSetupLine(setup, SessionsOf(HeldRecords(store), std::nullopt), true);
  EXPECT_EQ(line.name, "TOLLIX.CNF");
  EXPECT_EQ(line.cycles, 2);  // calendar months: March and April
  EXPECT_EQ(line.feeCents, 0);
  EXPECT_EQ(line.billedTenths, 153 + 10 + 600);
  EXPECT_EQ(line.cost, 214 * 153 + 380 * 10);
  EXPECT_EQ(line.cents, 365);
  ASSERT_EQ(line.byCycle.size(), 2u);
  EXPECT_EQ(line.byCycle[0].cost, line.cost);
  EXPECT_EQ(line.byCycle[1].billedTenths, 600);
  EXPECT_EQ(store.records[3].minutes.Get(), -7);  // counted as 0, left as it is
}

// On the report fixture (three months, both classes, a free forum, more forums than the table
// holds): the setup's line is the forums report's total, for the whole store and for periods.
TEST(PriceSetupLine, EqualsTheForumsTotalOfTheSamePeriod) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();
  testkit::ExportRig rig;
  LoadForReport(rig.state);
  const ReportSources sources = SourcesOf(rig.state);
  const UsageStore& store = rig.state.ingest.store;
  ASSERT_GT(store.count, 100);

  const PlanSessions all = SessionsOf(HeldRecords(store), std::nullopt);
  ASSERT_EQ(all.recordsOfNoDay, 0);
  const ReportLine year = BuildForumsByYear(sources).totals();
  const PlanLine line = PriceSetupLine(rig.state.setup, all, true);
  EXPECT_EQ(line.cents, CentsOf(year.totalCost));
  EXPECT_EQ(line.billedTenths, year.totalMinutes);
  int64_t cycleCost = 0;
  for (const PlanCycle& cycle : line.byCycle) cycleCost += cycle.cost;
  EXPECT_EQ(cycleCost, year.totalCost);

  const DayPeriod periods[] = {{Day(1994, 2, 1), Day(1994, 2, 28)}, {Day(1994, 1, 20), Day(1994, 3, 5)}};
  for (const DayPeriod& period : periods) {
    SCOPED_TRACE(DateDigits(period.first) + " to " + DateDigits(period.last));
    const ReportLine forums = BuildForumsForPeriod(sources, DayTextOf(period.first), DayTextOf(period.last)).totals();
    const PlanLine periodLine = PriceSetupLine(rig.state.setup, SessionsOf(HeldRecords(store), period), false);
    EXPECT_GT(forums.totalCost, 0);
    EXPECT_EQ(periodLine.cents, CentsOf(forums.totalCost));
    EXPECT_EQ(periodLine.billedTenths, forums.totalMinutes);
  }
}

TEST(ComparePlans, APlansFileAgainstTheSetupCheapestFirst) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();
  testkit::ExportRig rig;
  LoadForReport(rig.state);
  const PlansReading read = ParsePlans(R"(
[[plan]]
name = "Nothing"
rates = [{ baud = "other", dollars_an_hour = 0 }]
[[plan]]
name = "Also nothing"
rates = [{ baud = "other", dollars_an_hour = 0 }]
[[plan]]
name = "Dear"
monthly_fee = 1000
rates = [{ baud = "other", dollars_an_hour = 0 }]
)",
                                       "plans.toml");
  ASSERT_EQ(read.error, "");
  const PlanComparison comparison = ComparePlans(HeldRecords(rig.state.ingest.store), rig.state.setup, read.plans, std::nullopt, false);
  ASSERT_EQ(comparison.lines.size(), 4u);
  const PlanLine& setup = comparison.lines[2];
  EXPECT_EQ(comparison.lines[0].name, "Also nothing");  // equal cents go by name
  EXPECT_EQ(comparison.lines[1].name, "Nothing");
  EXPECT_EQ(setup.name, "TOLLIX.CNF");
  EXPECT_EQ(comparison.lines[3].name, "Dear");
  EXPECT_EQ(comparison.lines[3].cycles, 3);  // January to March
  EXPECT_EQ(comparison.lines[3].cents, 300000);
  EXPECT_EQ(comparison.lines[0].differenceCents, 0);
  EXPECT_EQ(setup.differenceCents, setup.cents);
  EXPECT_EQ(comparison.lines[3].differenceCents, 300000);
  EXPECT_EQ(comparison.recordsOfNoDay, 0);
}

}  // namespace
}  // namespace tollix
