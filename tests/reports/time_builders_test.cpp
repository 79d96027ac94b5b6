// The reports whose lines are of years: by year, and by month or billing cycle of each year, over
// every record or a period, against pricing each record on its own; their lines from the first to
// the last in time order, as many as the records span.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "report_fixtures.h"
#include "reports/builders.h"
#include "reports/pricing.h"
#include "reports/report_label.h"
#include "support/report_sums.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::TestRig;
using namespace std::chrono_literals;

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A shuffled store of four years, with free forums, negative minutes, and dates of no calendar day
// (days 00 and 29 to 31 of every month, months 00 and 13, a blank in the digits).
struct YearsRig : TestRig {
  YearsRig() {
    testkit::UseStandardSetup(state);
    std::vector<std::string> names;
    for (int f = 0; f < 20; ++f) names.push_back("F" + std::to_string(100 + f));
    testkit::FillForums(state, names);
    state.setup.freeForums[2] = testkit::NameOf(names[3]);
    uint32_t seed = 977;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    std::vector<testkit::RecordFields> fields;
    for (int r = 0; r < 3000; ++r) {
      char date[16];
      std::snprintf(date, sizeof date, "%04u%02u%02u", 1992 + next() % 4, next() % 14, next() % 32);
      if (next() % 60 == 0) date[5] = ' ';
      dates.emplace_back(date);
    }
    for (size_t r = 0; r < dates.size(); ++r) {
      fields.push_back({names[next() % names.size()], dates[r], static_cast<int16_t>(next() % 3 == 0 ? 9600 : 2400),
                        static_cast<int16_t>(static_cast<int>(next() % 300) - 10)});
    }
    testkit::FillStore(state, fields);
  }
  std::vector<std::string> dates;
};

// Of a date text, worked out apart from the program: its calendar day, or none.
std::optional<std::chrono::year_month_day> ModelDay(const UsageRecord& record) {
  const std::string date(record.dateText.data(), 8);
  if (date.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::chrono::year_month_day day{std::chrono::year(std::stoi(date.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(date.substr(4, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(6, 2))))};
  if (!day.ok()) return std::nullopt;
  return day;
}

std::string MonthName(const std::chrono::year_month& month) {
  return std::string(kMonths[static_cast<unsigned>(month.month()) - 1]) + " " + std::to_string(static_cast<int>(month.year()));
}

// The line of a calendar day: its year, its month, or the billing cycle it is in.
enum class Unit { Year, Month, Cycle };
std::chrono::year_month ModelMonth(const std::chrono::year_month_day& day, Unit unit, int cycleDay) {
  std::chrono::year_month month{day.year(), day.month()};
  if (unit == Unit::Cycle && static_cast<unsigned>(day.day()) < static_cast<unsigned>(cycleDay)) {
    month -= std::chrono::months(1);
  }
  return month;
}
std::string ModelLine(const std::chrono::year_month_day& day, Unit unit, int cycleDay) {
  if (unit == Unit::Year) return std::to_string(static_cast<int>(day.year()));
  return MonthName(ModelMonth(day, unit, cycleDay));
}

TEST(TimeBuilders, SameLinesAsPricingEachRecordOnItsOwn) {
  const struct {
    const char* what;
    ReportRequest request;
    Unit unit;
  } cases[] = {
      {"by year", {.kind = ReportKind::Years}, Unit::Year},
      {"by month of each year", {.kind = ReportKind::MonthsOfYears}, Unit::Month},
      {"by cycle from the 15th", {.kind = ReportKind::MonthsOfYears, .cycleDay = 15}, Unit::Cycle},
      {"by cycle from the 2nd", {.kind = ReportKind::MonthsOfYears, .cycleDay = 2}, Unit::Cycle},
      {"the months of a period", {.kind = ReportKind::MonthsOfYears, .from = testkit::Day("19930214"),
                                  .to = testkit::Day("19940305")}, Unit::Month},
      {"the cycles of a period", {.kind = ReportKind::MonthsOfYears, .from = testkit::Day("19921215"),
                                  .to = testkit::Day("19940114"), .cycleDay = 15}, Unit::Cycle},
  };
  for (const auto& c : cases)
  for (const bool sorted : {false, true}) {
    SCOPED_TRACE(std::string(c.what) + (sorted ? ", in the order of the load's sort" : ", shuffled"));
    YearsRig rig;
    UsageStore& store = rig.state.ingest.store;
    const size_t count = store.RecordsHeld();
    if (sorted) std::stable_sort(&store.records[1], &store.records[1] + count, SortKeyLess);
    const bool period = !OverEveryRecord(c.request);
    ReportLines totals;
    ClearReportLines(totals);
    std::map<std::string, ReportLines> sums;
    std::optional<std::chrono::year_month> first, last;  // of the lines with records
    for (size_t r = 1; r <= count; ++r) {
      const UsageRecord& record = store.records[r];
      const std::optional<std::chrono::year_month_day> day = ModelDay(record);
      const std::string date(record.dateText.data(), 8);
      const bool taken = !period || (day && date >= std::string(c.request.from.data(), 8) &&
                                     date <= std::string(c.request.to.data(), 8));
      if (!taken) continue;
      AddUsageToTotals(totals, store, rig.state.setup, static_cast<int>(r));
      if (!day) continue;
      const std::chrono::year_month month = ModelMonth(*day, c.unit, c.request.cycleDay);
      if (!first || month < *first) first = month;
      if (!last || *last < month) last = month;
      auto [line, added] = sums.try_emplace(ModelLine(*day, c.unit, c.request.cycleDay));
      if (added) ClearReportLines(line->second);
      AddUsage(line->second, store, rig.state.setup, static_cast<int>(r), 1);
    }
    std::map<std::string, ReportLine> model;
    for (const auto& [name, lines] : sums) model[name] = lines[1];

    const Report report = BuildReport(SourcesOf(rig.state), c.request);
    EXPECT_EQ(report.request.kind, c.request.kind);
    testkit::ExpectLinesByName(report.Lines(), model);
    EXPECT_EQ(report.totals().totalMinutes, totals[0].totalMinutes);
    EXPECT_EQ(report.totals().totalCost, totals[0].totalCost);
    // The lines run from the first to the last, one a year or month, in time order: of the
    // period, or of the records.
    const auto lines = report.Lines();
    ASSERT_FALSE(lines.empty());
    if (c.unit == Unit::Year) {
      EXPECT_EQ(lines.size(), 4u) << "1992 to 1995";
      continue;
    }
    const std::chrono::year_month from = period ? (c.unit == Unit::Cycle ? 1992y / 12 : 1993y / 2) : *first;
    const std::chrono::year_month to = period ? (c.unit == Unit::Cycle ? 1993y / 12 : 1994y / 3) : *last;
    EXPECT_EQ(lines.size(), static_cast<size_t>((to - from).count() + 1));
    for (size_t k = 0; k < lines.size(); ++k) {
      EXPECT_EQ(std::string(lines[k].name.data(), 8), MonthName(from + std::chrono::months(static_cast<int>(k))));
    }
  }
}

// Years of logs are any number of lines, far more than the 100 of a forum report; the months of a
// period are all of its months, records or not, and a period without records has its lines all
// the same.
TEST(TimeBuilders, AsManyLinesAsTheYearsSpan) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  testkit::FillForums(rig.state, {"A"});
  testkit::FillStore(rig.state, {{"A", "19000115", 2400, 10}, {"A", "20991231", 9600, 20}, {"A", "19500230", 2400, 40}});
  const ReportSources sources = SourcesOf(rig.state);
  const Report years = BuildYears(sources);
  ASSERT_EQ(years.Lines().size(), 200u);
  EXPECT_EQ(std::string(years.Lines()[0].name.data(), 8), "1900    ");
  EXPECT_EQ(std::string(years.Lines()[199].name.data(), 8), "2099    ");
  EXPECT_EQ(years.Lines()[50].totalMinutes, 0) << "February 30 of 1950 is in the totals alone";
  EXPECT_EQ(years.totals().totalMinutes, 70);
  const Report months = BuildMonthsByCycle(sources, 1);
  ASSERT_EQ(months.Lines().size(), 2400u);
  EXPECT_EQ(std::string(months.Lines()[2399].name.data(), 8), "DEC 2099");
  EXPECT_EQ(months.Lines()[2399].totalMinutes, 20);
  const Report cycles = BuildMonthsByCycle(sources, 20);
  EXPECT_EQ(std::string(cycles.Lines()[0].name.data(), 8), "DEC 1899") << "January 15th of 1900 is December's";

  const Report empty = BuildReport(sources, {.kind = ReportKind::MonthsOfYears, .from = testkit::Day("20300101"),
                                             .to = testkit::Day("20301231"), .form = PeriodForm::Year});
  EXPECT_EQ(empty.Lines().size(), 12u);
  EXPECT_EQ(empty.label, "2030");
  EXPECT_EQ(empty.totals().totalMinutes, 0);
}

// Over records of one year (or none) the months in calendar months are the program's months
// report; over more, or in billing cycles, the months of each year.
TEST(TimeBuilders, MonthsOfOneYearAreTheProgramsReport) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  testkit::FillForums(rig.state, {"A"});
  testkit::FillStore(rig.state, {{"A", "19940115", 2400, 10}, {"A", "19941231", 9600, 20}, {"A", "19950230", 2400, 40}});
  const Report months = BuildReport(SourcesOf(rig.state), {.kind = ReportKind::MonthsOfYears});
  EXPECT_EQ(months.request.kind, ReportKind::MonthsForYear) << "February 30 of 1995 is no day of another year";
  testkit::ExpectSameSums(months.lines, BuildMonthsForYear(SourcesOf(rig.state)).lines);
  EXPECT_EQ(months.label, "YEAR");

  const Report cycles = BuildMonthsByCycle(SourcesOf(rig.state), 15);
  EXPECT_EQ(cycles.request.kind, ReportKind::MonthsOfYears);
  ASSERT_EQ(cycles.Lines().size(), 12u) << "JAN 1994 to DEC 1994";
  EXPECT_EQ(cycles.label, "YEAR");

  testkit::FillStore(rig.state, {{"A", "19940115", 2400, 10}, {"A", "19950101", 9600, 20}});
  const Report twoYears = BuildReport(SourcesOf(rig.state), {.kind = ReportKind::MonthsOfYears});
  EXPECT_EQ(twoYears.request.kind, ReportKind::MonthsOfYears);
  ASSERT_EQ(twoYears.Lines().size(), 13u);
  EXPECT_EQ(std::string(twoYears.Lines()[12].name.data(), 8), "JAN 1995");
}

// The labels of the periods named by a year, a month or a day, and where they stand in print.
TEST(TimeBuilders, LabelsOfNamedPeriods) {
  TestRig rig;
  testkit::FillForums(rig.state, {});
  testkit::FillStore(rig.state, {});
  const ReportSources sources = SourcesOf(rig.state);
  const std::string titleLine(75, ' ');
  const struct {
    ReportRequest request;
    const char* label;
    const char* title;
    const char* screen;
  } cases[] = {
      {{.kind = ReportKind::ForumsForPeriod, .from = testkit::Day("19940101"), .to = testkit::Day("19941231"),
        .form = PeriodForm::Year}, "1994", "1994     ", "1994"},
      {{.kind = ReportKind::ForumsForPeriod, .from = testkit::Day("19940301"), .to = testkit::Day("19940331"),
        .form = PeriodForm::Month}, "MAR 1994", "MAR 1994 ", "MAR 1994"},
      {{.kind = ReportKind::ForumsForPeriod, .from = testkit::Day("19940315"), .to = testkit::Day("19940315"),
        .form = PeriodForm::Day}, "03-15-1994", "PERIOD   ", "03-15-1994"},
      {{.kind = ReportKind::ForumsForPeriod, .from = testkit::Day("19931215"), .to = testkit::Day("19940114"),
        .cycleDay = 15}, "12-15-1993 TO 01-14-1994", "CYCLE    ", "12-15-1993 TO 01-14-1994"},
      {{.kind = ReportKind::MonthsOfYears, .from = testkit::Day("19940101"), .to = testkit::Day("19941231"),
        .form = PeriodForm::Year}, "1994", "1994     ", "1994"},
      {{.kind = ReportKind::MonthsOfYears, .cycleDay = 15}, "YEAR", "YEAR     ", ""},
      {{.kind = ReportKind::Years}, "YEAR", "YEAR     ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Report report = BuildReport(sources, c.request);
    EXPECT_EQ(report.label, c.label);
    EXPECT_EQ(PrintTitle(report, titleLine).substr(64, 9), c.title);
    EXPECT_EQ(PrintedLabelLine(report), std::string(c.title).starts_with("PERIOD") ||
                                                std::string(c.title).starts_with("CYCLE") ? c.label : "");
    EXPECT_EQ(ScreenLabel(report), c.screen);
  }
}

}  // namespace
}  // namespace tollix
