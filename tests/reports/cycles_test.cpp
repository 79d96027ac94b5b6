// Months that start on a billing day: which cycle a date is in at the ends of months and of the
// year, the two cycle builders against pricing each record on its own, and their labels.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "model/ingest_state.h"
#include "report_fixtures.h"
#include "reports/builders.h"
#include "reports/pricing.h"
#include "reports/record_selection.h"
#include "reports/report_label.h"
#include "support/report_sums.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::TestRig;

// The rule the cycle builders are held to, written plainly: the month (1-12) that the cycle of a
// record starts in when each month starts on day cycleDay (2-28): its date's month when its day
// is cycleDay or later, else the month before (for January's, December of the year before). 0,
// no cycle, for a date text that is no calendar day.
int CycleOf(const UsageRecord& record, int cycleDay) {
  using namespace selection;
  const DayText& date = record.dateText;
  if (!IsCalendarDate(date)) return 0;
  const int month = DigitPair(date, kMonthAt);
  if (DigitPair(date, kMonthAt + 2) >= cycleDay) return month;
  return month == 1 ? kMonthCount : month - 1;
}

UsageRecord Dated(const char* date) { return testkit::MakeRecord({"A", date, 2400, 10}); }

TEST(CycleOf, DatesAtTheEndsOfMonthsAndOfTheYear) {
  const struct {
    const char* date;
    int cycleDay;
    int cycle;
  } cases[] = {
      {"19940115", 15, 1},  {"19940114", 15, 12},  // January's days before the 15th are December's
      {"19941231", 15, 12}, {"19950101", 15, 12},  // the year turns inside December's cycle
      {"19950115", 15, 1},  {"19940228", 15, 2},  {"19940301", 15, 2}, {"19940314", 15, 2},
      {"19940228", 28, 2},  {"19940227", 28, 1},  {"19940331", 28, 3}, {"19940101", 28, 12},
      {"19940101", 2, 12},  {"19940102", 2, 1},   {"19941201", 2, 11},
      {"19960229", 15, 2},  {"20000229", 28, 2},   // February 29 of leap years
      {"1994 115", 15, 0},  {"19941305", 15, 0},  {"19940015", 15, 0}, {"", 15, 0},  // no cycle
      // Eight digits of no calendar day: no cycle either.
      {"19940100", 15, 0},  {"19940199", 15, 0},  {"19940132", 2, 0},  {"19940230", 15, 0},
      {"19940229", 15, 0},  {"19000229", 28, 0},  {"19940431", 15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " from day " + std::to_string(c.cycleDay));
    EXPECT_EQ(CycleOf(Dated(c.date), c.cycleDay), c.cycle);
  }
}

TEST(CycleLabels, FirstAndLastDaysOrTheMonthsName) {
  TestRig rig;
  testkit::FillForums(rig.state, {});
  testkit::FillStore(rig.state, {});
  const ReportSources sources = SourcesOf(rig.state);
  const struct {
    int month, cycleDay;
    const char* label;
    const char* title;
  } cases[] = {
      {3, 15, "03-15 TO 04-14", "CYCLE    "},
      {12, 15, "12-15 TO 01-14", "CYCLE    "},
      {1, 28, "01-28 TO 02-27", "CYCLE    "},
      {2, 2, "02-02 TO 03-01", "CYCLE    "},
      {3, 1, "MAR", "MAR      "},  // the calendar month keeps its name
  };
  std::string titleLine(75, ' ');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Report report = BuildForumsForCycle(sources, c.month, c.cycleDay);
    EXPECT_EQ(report.label, c.label);
    EXPECT_EQ(ScreenLabel(report), c.label);
    EXPECT_EQ(PrintTitle(report, titleLine).substr(64, 9), c.title);
    EXPECT_EQ(PrintedLabelLine(report), c.cycleDay > 1 ? c.label : "");
  }
  const Report months = BuildMonthsByCycle(sources, 15);
  EXPECT_EQ(months.label, "YEAR");
  EXPECT_EQ(ScreenLabel(months), "");
  EXPECT_FALSE(IsForumReport(months.request.kind));
  EXPECT_TRUE(months.Lines().empty()) << "no record, no cycle";
}

// A shuffled store over two years, with free forums and negative minutes, and with odd dates
// (not all digits, a month 00 or 13) unless asked for dates of digits only; days 00 to 31 in
// either, so that some of every month are no calendar day.
struct CycleRig : TestRig {
  explicit CycleRig(bool oddDates = true) {
    testkit::UseStandardSetup(state);
    std::vector<std::string> names;
    for (int f = 0; f < 30; ++f) names.push_back("F" + std::to_string(100 + f));
    testkit::FillForums(state, names);
    state.setup.freeForums[3] = testkit::NameOf(names[4]);
    uint32_t seed = 4321;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
    const auto two = [](uint32_t v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
    for (int r = 0; r < 2000; ++r) {
      const uint32_t month = oddDates ? next() % 14 : 1 + next() % 12;
      std::string date = (next() % 2 == 0 ? "1994" : "1995") + two(month) + two(next() % 32);
      if (oddDates && next() % 50 == 0) date[6] = ' ';
      dates.push_back(date);
    }
    std::vector<testkit::RecordFields> fields;
    for (int r = 0; r < 2000; ++r) {
      const size_t forum = r < 1000 ? static_cast<size_t>(r / 40) % names.size() : next() % names.size();
      fields.push_back({names[forum], dates[static_cast<size_t>(r)], static_cast<int16_t>(next() % 3 == 0 ? 9600 : 2400),
                        static_cast<int16_t>(static_cast<int>(next() % 300) - 10)});
    }
    testkit::FillStore(state, fields);
  }
  std::vector<std::string> dates;
};

// The cycle of a date, worked out apart from the program's rule, as "MON YYYY" by the month and
// year it starts in: none for a date that is no day of the calendar.
std::string ModelCycle(const UsageRecord& record, int cycleDay) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string date(record.dateText.data(), 8);
  if (date.find_first_not_of("0123456789") != std::string::npos) return {};
  const int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(4, 2)), day = std::stoi(date.substr(6, 2));
  const std::chrono::year_month_day calendar{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                             std::chrono::day(static_cast<unsigned>(day))};
  if (!calendar.ok()) return {};
  const std::chrono::year_month start = std::chrono::year_month(calendar.year(), calendar.month()) -
                                        std::chrono::months(day >= cycleDay ? 0 : 1);
  return std::string(kMonths[static_cast<unsigned>(start.month()) - 1]) + " " +
         std::to_string(static_cast<int>(start.year()));
}

TEST(CycleBuilders, SameLinesAsPricingEachRecordOnItsOwn) {
  for (const int cycleDay : {2, 15, 28})
  for (const bool oddDates : {true, false}) {
    SCOPED_TRACE("cycle day " + std::to_string(cycleDay) + (oddDates ? ", odd dates" : ", dates of digits"));
    CycleRig rig(oddDates);
    ProgramState& state = rig.state;
    const size_t count = state.ingest.store.RecordsHeld();
    ReportLines totals, forums;
    ClearReportLines(totals);
    ClearReportLines(forums);
    std::map<std::string, ReportLine> byCycle;
    for (size_t r = 1; r <= count; ++r) {
      const UsageRecord& record = state.ingest.store.records[r];
      const std::string cycle = ModelCycle(record, cycleDay);
      AddUsageToTotals(totals, state.ingest.store, state.setup, static_cast<int>(r));
      if (!cycle.empty()) {
        ReportLines priced;
        ClearReportLines(priced);
        AddUsage(priced, state.ingest.store, state.setup, static_cast<int>(r), 1);
        AddSums(byCycle[cycle], priced[1]);
      }
      if (cycle.starts_with("DEC")) {
        AddUsage(forums, state.ingest.store, state.setup, static_cast<int>(r), FindForum(state.ingest.forums, record.forumName));
      }
    }
    // Two years' dates give the cycles of December 1993 (January 1994's first days) to December 1995.
    EXPECT_EQ(byCycle.count("DEC 1993"), 1u);
    EXPECT_EQ(byCycle.count("DEC 1995"), 1u);
    for (const bool sorted : {false, true}) {
      SCOPED_TRACE(sorted ? "in the order of the load's sort, where the cycle's runs are long" : "shuffled");
      if (sorted) std::stable_sort(&state.ingest.store.records[1], &state.ingest.store.records[1] + count, SortKeyLess);
      const Report months = BuildMonthsByCycle(SourcesOf(state), cycleDay);
      ASSERT_EQ(months.Lines().size(), 25u) << "DEC 1993 to DEC 1995, each once";
      EXPECT_EQ(std::string(months.Lines().front().name.data(), 8), "DEC 1993");
      testkit::ExpectLinesByName(months.Lines(), byCycle);
      testkit::ExpectSameSums({months.totals()}, {totals[0]});
      // The December cycles of every year, by forum.
      testkit::ExpectSameSums(BuildForumsForCycle(SourcesOf(state), 12, cycleDay).lines, forums);
    }
  }
}

// A cycle day of 1 takes and names as without one: the calendar months of each year, or over
// records of one year the program's months report; it is kept in the request all the same.
TEST(CycleBuilders, DayOneIsTheCalendarMonth) {
  CycleRig rig;
  const ReportSources sources = SourcesOf(rig.state);
  const Report months = BuildReport(sources, {.kind = ReportKind::MonthsOfYears});
  const Report cycles = BuildMonthsByCycle(sources, 1);
  ASSERT_EQ(cycles.Lines().size(), months.Lines().size());
  for (size_t k = 0; k < months.Lines().size(); ++k) {
    EXPECT_EQ(cycles.Lines()[k].name, months.Lines()[k].name);
    EXPECT_EQ(cycles.Lines()[k].totalCost, months.Lines()[k].totalCost);
  }
  EXPECT_EQ(cycles.request.cycleDay, 1);
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE(month);
    testkit::ExpectSameSums(BuildForumsForCycle(sources, month, 1).lines, BuildForumsForMonth(sources, month).lines);
  }
  CycleRig oneYear(false);
  testkit::FillStore(oneYear.state, {{"F100", "19940114", 2400, 10}, {"F101", "19940301", 9600, 20}});
  const Report year = BuildMonthsByCycle(SourcesOf(oneYear.state), 1);
  EXPECT_EQ(year.request.kind, ReportKind::MonthsForYear) << "records of one year: the program's months report";
  EXPECT_EQ(year.request.cycleDay, 1);
  testkit::ExpectSameSums(year.lines, BuildMonthsForYear(SourcesOf(oneYear.state)).lines);
}

// A period open on one side runs from the first record, or to the last, never past the other side;
// a record of no calendar day (eight digits or not) counts in no period and settles no side.
TEST(SettledRequest, OpenSidesOfAPeriod) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  testkit::FillForums(rig.state, {"ALPHA", "BETA"});
  testkit::FillStore(rig.state, {{"ALPHA", "19940305", 2400, 10}, {"ALPHA", "1999XX01", 2400, 20},
                                 {"BETA", "19940110", 2400, 30}, {"BETA", "19941120", 9600, 40},
                                 {"ALPHA", "19940000", 2400, 60}, {"BETA", "19950230", 9600, 70},
                                 {"BETA", "19940229", 9600, 80}});
  const auto day = [](const char* text) {
    DayText d;
    std::copy_n(text, 8, d.begin());
    return d;
  };
  const struct {
    DayText from, to;
    const char* label;
    int64_t minutes;
  } cases[] = {
      {day("19940301"), kOpenDay, "03-01-1994 TO 11-20-1994", 50},
      {kOpenDay, day("19940305"), "01-10-1994 TO 03-05-1994", 40},
      {day("19950101"), kOpenDay, "01-01-1995 TO 01-01-1995", 0},  // after the last record
      {kOpenDay, day("19931231"), "12-31-1993 TO 12-31-1993", 0},  // before the first
      {kOpenDay, kOpenDay, "01-10-1994 TO 11-20-1994", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const Report report = BuildReport(SourcesOf(rig.state), {.kind = ReportKind::ForumsForPeriod, .from = c.from, .to = c.to});
    EXPECT_EQ(report.label, c.label);
    EXPECT_EQ(report.totals().totalMinutes, c.minutes);
  }
}

// Dates of one key are of one cycle, the test of a key takes the dates of that key, and cycle
// `month` takes the dates of that cycle: for every
// month and day from 00 to 99 of two years, months 00 and 13 among them, and texts that are not
// eight digits.
TEST(CycleKey, DatesOfOneKeyAreOfOneCycle) {
  std::vector<std::string> dates = {"1994031:", "1994 315", "199403 5", "1994031 ", "", "19940\\15", "ABCDEFGH",
                                    "1994/315", "19940315\xff"};
  for (const char* year : {"1994", "1995"}) {
    for (int month = 0; month <= 13; ++month) {
      for (int day = 0; day <= 99; ++day) {
        char text[9];
        std::snprintf(text, sizeof text, "%s%02d%02d", year, month, day);
        dates.emplace_back(text);
      }
    }
  }
  for (const int cycleDay : {2, 15, 28}) {
    SCOPED_TRACE("cycle day " + std::to_string(cycleDay));
    const CycleKey key(cycleDay);
    std::map<uint32_t, int> cycleOfKey;
    for (const std::string& date : dates) {
      const UsageRecord record = Dated(date.c_str());
      const int cycle = CycleOf(record, cycleDay);
      const auto [known, added] = cycleOfKey.emplace(key(record), cycle);
      EXPECT_EQ(known->second, cycle) << date;
      for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(TakeCycle(month, cycleDay)(record), cycle == month) << date << " for cycle " << month;
      }
    }
    // The cheaper test of a key holds for exactly the dates of that key.
    for (const auto& [known, cycle] : cycleOfKey) {
      const CycleKey::Same same = key.SameAs(known);
      for (const std::string& date : dates) {
        const UsageRecord record = Dated(date.c_str());
        EXPECT_EQ(same(record), key(record) == known) << date << " for the key of cycle " << cycle;
      }
    }
  }
}

}  // namespace
}  // namespace tollix
