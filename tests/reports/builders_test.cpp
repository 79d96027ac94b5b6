// The report builders on a small store: lines, totals, names and period labels.
#include "reports/builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/ingest_state.h"
#include "report_fixtures.h"
#include "reports/pricing.h"
#include "reports/report_label.h"
#include "support/report_sums.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::TestRig;

// 12.80 divided by 60 is 0.2133, and 214 is that in thousandths rounded up, where rounding to
// nearest would give 213. 22.80 divided by 60 is exactly 0.380. The expected costs are plain
// products, so 100 class 1 minutes come to 21400.
constexpr int64_t kPrice1 = 214;  // per tenth of a minute at 12.80
constexpr int64_t kPrice2 = 380;  // at 22.80

// Minutes in each class; the costs follow from the standard setup.
struct Expected {
  // Index into the report's lines: 0 is the total, and in the forum reports 1 is the catch-all and
  // the table's forums follow from 2. In the months report 1 to 12 are the months.
  int line;
  int64_t class1Minutes, class2Minutes;
};

// Checks the listed lines in full and requires every other line to have no minutes, so a record
// that lands on a wrong line fails even when that line was not listed. An empty list therefore
// demands a report without minutes, total line included.
void ExpectLines(const Report& report, std::initializer_list<Expected> expected) {
  std::array<bool, kReportLineCount> listed{};
  for (const Expected& e : expected) {
    SCOPED_TRACE("line " + std::to_string(e.line));
    const ReportLine& line = report.lines[static_cast<size_t>(e.line)];
    listed[static_cast<size_t>(e.line)] = true;
    EXPECT_EQ(line.class1Minutes, e.class1Minutes);
    EXPECT_EQ(line.class1Cost, e.class1Minutes * kPrice1);
    EXPECT_EQ(line.class2Minutes, e.class2Minutes);
    EXPECT_EQ(line.class2Cost, e.class2Minutes * kPrice2);
    EXPECT_EQ(line.totalMinutes, e.class1Minutes + e.class2Minutes);
    EXPECT_EQ(line.totalCost, e.class1Minutes * kPrice1 + e.class2Minutes * kPrice2);
  }
  // For the lines not listed just the total minutes are compared; a cost without minutes would
  // pass here.
  for (int k = 0; k < kReportLineCount; ++k) {
    if (listed[static_cast<size_t>(k)]) continue;
    EXPECT_EQ(report.lines[static_cast<size_t>(k)].totalMinutes, 0) << "line " << k;
  }
}

// Columns 65 to 73 of the print title the report is printed under.
std::string TitleLabel(const ProgramState& state, const Report& report) {
  // substr counts from 0, so position 64 is column 65. It throws when the title is shorter than 64
  // characters, which is why the heading line must be filled out before this is called.
  return PrintTitle(report, state.texts.headingLines[heading::kPrintTitle]).substr(64, 9);
}

// Three forums in the table; GAMMA has no entry and goes to "CatchAll". The last record is out
// of the sorted order, and of another year.
struct BuilderRig : TestRig {
  // The order of the records matters to the tests that address them by position: the store counts
  // from 1, so record 2 is ALPHA's 50 minutes of 15 January and record 7 the one of 1993.
  BuilderRig() {
    testkit::UseStandardSetup(state);
    testkit::FillForums(state, {"ALPHA", "BETA"});
    testkit::FillStore(state, {
                                  {"ALPHA", "19940105", 2400, 100},
                                  {"ALPHA", "19940115", 9600, 50},
                                  {"ALPHA", "19940305", 2400, 30},
                                  {"BETA", "19940105", 2400, 20},
                                  {"BETA", "19941231", 9600, 10},
                                  {"GAMMA", "19940105", 2400, 7},
                                  {"ALPHA", "19930105", 2400, 1},
                              });
    state.texts.headingLines[heading::kPrintTitle] = "03-15-1994" + std::string(15, ' ') + " TOLLIX v 1.0 ";
    // The text so far is 39 characters long. Without padding it to 75, the replace at position 64
    // would throw.
    state.texts.headingLines[heading::kPrintTitle].resize(75, ' ');
    // Eleven characters fill columns 65 to 75, two more than a label takes, so a test can see both
    // that the old label is overwritten whole and that the columns after it are left alone.
    state.texts.headingLines[heading::kPrintTitle].replace(64, 11, "XXXXXXXXXZZ");  // an earlier, longer label
  }
};

TEST(FindForumForBuilders, IsTheStraightSearch) {
  // The builders' expectations below rest on this; with the table's placeholder it fails here
  // first.
  BuilderRig rig;
  // ALPHA is the first forum filled in but gets 2, because 1 is what a name without an entry
  // returns.
  EXPECT_EQ(FindForum(rig.state.ingest.forums, testkit::NameOf("ALPHA")), 2);
  EXPECT_EQ(FindForum(rig.state.ingest.forums, testkit::NameOf("BETA")), 3);
  EXPECT_EQ(FindForum(rig.state.ingest.forums, testkit::NameOf("GAMMA")), 1);
}

TEST(BuildForumsByYear, EveryRecordOnItsForumsLine) {
  BuilderRig rig;
  const Report report = BuildForumsByYear(SourcesOf(rig.state));
  // ALPHA's class 1 minutes are 100 + 30 + 1 = 131: the 1993 record counts as well, since this
  // report does not select by year. The total is 131 + 20 + 7 = 158 in class 1 and 50 + 10 = 60 in
  // class 2.
  ExpectLines(report, {{0, 158, 60}, {1, 7, 0}, {2, 131, 50}, {3, 20, 10}});
  EXPECT_EQ(report.label, "YEAR");
  EXPECT_EQ(TitleLabel(rig.state, report), "YEAR     ");
  const std::string title = PrintTitle(report, rig.state.texts.headingLines[heading::kPrintTitle]);
  EXPECT_EQ(title.size(), 75u);
  EXPECT_EQ(title.substr(73), "ZZ") << "columns 74 and 75 stay";
  EXPECT_EQ(ScreenLabel(report), "") << "the year reports show no label";
  // The count is the number of the last forum line: the catch-all and two forums, with the total
  // line left out.
  EXPECT_EQ(report.count, 3);
  // The names are character arrays compared by their first eight characters; a shorter name such
  // as BETA is padded with blanks.
  EXPECT_EQ(std::string(report.lines[1].name.data(), 8), "CatchAll");
  EXPECT_EQ(std::string(report.lines[3].name.data(), 8), "BETA    ");
  EXPECT_EQ(std::string(report.lines[0].name.data(), 8), "Total...");
}

TEST(BuildForumsForMonth, TakesTheRecordsOfThatMonthOfEveryYear) {
  // January gives ALPHA 101 minutes, 100 of 1994 and 1 of 1993. July matches no record, yet its
  // report must still carry its label.
  const struct {
    int month;
    const char* label;
    std::initializer_list<Expected> lines;
  } cases[] = {
      {1, "JAN", {{0, 128, 50}, {1, 7, 0}, {2, 101, 50}, {3, 20, 0}}},
      {3, "MAR", {{0, 30, 0}, {2, 30, 0}}},
      {12, "DEC", {{0, 0, 10}, {3, 0, 10}}},
      {7, "JUL", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    BuilderRig rig;
    const Report report = BuildForumsForMonth(SourcesOf(rig.state), c.month);
    ExpectLines(report, c.lines);
    // Three letters and six blanks make up the nine columns, so nothing of the earlier, longer
    // label shows through.
    EXPECT_EQ(TitleLabel(rig.state, report), std::string(c.label) + "      ");
    EXPECT_EQ(ScreenLabel(report), c.label);
  }
}

TEST(BuildForumsForDay, TakesTheRecordsOfThatMonthAndDay) {
  // The day is right-aligned after the month, so labels of one-digit and two-digit days are both
  // seven characters long. February 31 is accepted as a request: it matches no record and gives a
  // blank report with a normal label.
  const struct {
    int day, month;
    const char* label;
    std::initializer_list<Expected> lines;
  } cases[] = {
      {5, 1, "JAN   5", {{0, 128, 0}, {1, 7, 0}, {2, 101, 0}, {3, 20, 0}}},
      {15, 1, "JAN  15", {{0, 0, 50}, {2, 0, 50}}},
      {31, 12, "DEC  31", {{0, 0, 10}, {3, 0, 10}}},
      {31, 2, "FEB  31", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    BuilderRig rig;
    // The builder takes the day before the month; swapping them would still compile.
    const Report report = BuildForumsForDay(SourcesOf(rig.state), c.day, c.month);
    ExpectLines(report, c.lines);
    EXPECT_EQ(TitleLabel(rig.state, report), std::string(c.label) + "  ");
    EXPECT_EQ(ScreenLabel(report), c.label);
  }
}

TEST(BuildMonthsForYear, EveryRecordOnItsMonthsLine) {
  BuilderRig rig;
  const Report report = BuildMonthsForYear(SourcesOf(rig.state));
  // Line numbers are month numbers here. January's 128 is 100 + 20 + 7 from 1994 and 1 from 1993,
  // over all forums.
  ExpectLines(report, {{0, 158, 60}, {1, 128, 50}, {3, 30, 0}, {12, 0, 10}});
  EXPECT_EQ(TitleLabel(rig.state, report), "YEAR     ");
  EXPECT_EQ(ScreenLabel(report), "");
  // All twelve months count, though just three of them have minutes.
  EXPECT_EQ(report.count, 12);
  EXPECT_EQ(std::string(report.lines[1].name.data(), 8), "JAN     ");
  EXPECT_EQ(std::string(report.lines[12].name.data(), 8), "DEC     ");
}

TEST(BuildForumsForPeriod, TakesTheDaysBetweenBothIncluded) {
  // The first case has records on both of its end days. The second moves each end one day inward
  // and loses them, leaving the 50 minutes of 15 January. Unlike the month and day reports, a
  // period does look at the year, so the 1993 record appears in the third case alone.
  const struct {
    const char* from;
    const char* to;
    std::initializer_list<Expected> lines;
  } cases[] = {
      {"19940105", "19940305", {{0, 157, 50}, {1, 7, 0}, {2, 130, 50}, {3, 20, 0}}},
      {"19940106", "19940304", {{0, 0, 50}, {2, 0, 50}}},
      {"19930101", "19931231", {{0, 1, 0}, {2, 1, 0}}},
      {"19950101", "19951231", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " " + c.to);
    BuilderRig rig;
    DayText from, to;
    // A DayText holds exactly the eight characters, so the terminating null of the literal is not
    // copied.
    std::copy_n(c.from, 8, from.begin());
    std::copy_n(c.to, 8, to.begin());
    const Report report = BuildForumsForPeriod(SourcesOf(rig.state), from, to);
    ExpectLines(report, c.lines);
    // Turns year-month-day into month-day-year: "19940105" and "19940305" give "01-05-1994 TO
    // 03-05-1994". At 24 characters it cannot fit the title's nine columns, so the title says
    // PERIOD and the dates go on a line of their own.
    const std::string label = std::string{c.from[4], c.from[5], '-', c.from[6], c.from[7], '-'} +
                              std::string(c.from, 4) + " TO " +
                              std::string{c.to[4], c.to[5], '-', c.to[6], c.to[7], '-'} + std::string(c.to, 4);
    EXPECT_EQ(report.label, label);
    EXPECT_EQ(ScreenLabel(report), label);
    EXPECT_EQ(PrintedLabelLine(report), label) << "the title has no room for it";
    EXPECT_EQ(TitleLabel(rig.state, report), "PERIOD   ");
  }
}

TEST(BuildForumsForPeriod, DatesThatAreNotEightDigitsAreNeverInAPeriod) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  testkit::FillForums(rig.state, {"ALPHA"});
  testkit::FillStore(rig.state, {{"ALPHA", "19940105", 2400, 100}, {"ALPHA", "1994 105", 2400, 40},
                                 {"ALPHA", "1994010X", 2400, 20}, {"ALPHA", "", 2400, 10}});
  // The widest possible bounds. Compared as plain text, "1994 105" and "1994010X" would fall
  // between them, so it takes a test for digits to keep those records out and leave the 100
  // minutes.
  const Report report = BuildForumsForPeriod(SourcesOf(rig.state), {'0', '0', '0', '0', '0', '0', '0', '0'},
                                             {'9', '9', '9', '9', '9', '9', '9', '9'});
  ExpectLines(report, {{0, 100, 0}, {2, 100, 0}});
}

TEST(BuildReport, EachKindByItsBuilder) {
  BuilderRig rig;
  const ReportSources sources = SourcesOf(rig.state);
  // Each request is paired with the report its own builder gives for the same values, so what is
  // tested is the choice of builder and the passing on of month, day and dates.
  const struct {
    ReportRequest request;
    Report expected;
  } cases[] = {
      {{.kind = ReportKind::ForumsByYear}, BuildForumsByYear(sources)},
      {{.kind = ReportKind::ForumsForMonth, .month = 3}, BuildForumsForMonth(sources, 3)},
      {{.kind = ReportKind::ForumsForDay, .month = 1, .day = 5}, BuildForumsForDay(sources, 5, 1)},
      {{.kind = ReportKind::MonthsForYear}, BuildMonthsForYear(sources)},
      {{.kind = ReportKind::ForumsForPeriod, .from = {'1', '9', '9', '4', '0', '1', '0', '6'},
        .to = {'1', '9', '9', '4', '1', '2', '3', '1'}},
       BuildForumsForPeriod(sources, {'1', '9', '9', '4', '0', '1', '0', '6'}, {'1', '9', '9', '4', '1', '2', '3', '1'})},
  };
  for (const auto& c : cases) {
    const Report built = BuildReport(sources, c.request);
    SCOPED_TRACE(built.label);
    EXPECT_EQ(built.request.kind, c.request.kind);
    EXPECT_EQ(built.label, c.expected.label);
    EXPECT_EQ(built.count, c.expected.count);
    // Every line is compared, those beyond count included, so leftovers past the end would show.
    for (int k = 0; k < kReportLineCount; ++k) {
      EXPECT_EQ(built.lines[static_cast<size_t>(k)].totalCost, c.expected.lines[static_cast<size_t>(k)].totalCost);
      EXPECT_EQ(built.lines[static_cast<size_t>(k)].name, c.expected.lines[static_cast<size_t>(k)].name);
    }
  }
}

TEST(BuildMonthsForYear, DateWithoutAMonthCountsInTheTotalsOnly) {
  // Months 13, blank, 00, letters and 99: none names one of the twelve lines.
  for (const char* date : {"199413 5", "1994  05", "19940005", "1994AB05", "19949905"}) {
    SCOPED_TRACE(date);
    TestRig rig;
    testkit::UseStandardSetup(rig.state);
    testkit::FillForums(rig.state, {"ALPHA"});
    testkit::FillStore(rig.state, {{"ALPHA", "19940105", 2400, 100}, {"ALPHA", date, 9600, 40}});
    const Report months = BuildMonthsForYear(SourcesOf(rig.state));
    ExpectLines(months, {{0, 100, 40}, {1, 100, 0}});
    const Report forums = BuildForumsByYear(SourcesOf(rig.state));
    EXPECT_EQ(forums.totals().totalMinutes, months.totals().totalMinutes) << "both year reports agree";
    EXPECT_EQ(forums.totals().totalCost, months.totals().totalCost);
  }
}

TEST(Builders, FreeForumAndNegativeMinutesAsAddUsagePricesThem) {
  BuilderRig rig;
  // A free forum's minutes still count, 20 + 10 = 30 for BETA, while its cost is 0.
  rig.state.setup.freeForums[2] = testkit::NameOf("BETA");
  // Record 2 is ALPHA's single class 2 record, so pricing its -50 as 0 leaves that class at 0
  // instead of below it.
  rig.state.ingest.store.records[2].minutes.Set(-50);
  const Report report = BuildForumsByYear(SourcesOf(rig.state));
  EXPECT_EQ(report.lines[3].totalMinutes, 30);
  EXPECT_EQ(report.lines[3].totalCost, 0);
  EXPECT_EQ(report.lines[2].class2Minutes, 0);
  EXPECT_EQ(rig.state.ingest.store.records[2].minutes.Get(), -50) << "building only reads the store";
  // Clearing the negative minutes is a separate step after the build, and it uses the report to
  // tell which records were priced.
  ZeroNegativeMinutes(rig.state.ingest.store, report);
  EXPECT_EQ(rig.state.ingest.store.records[2].minutes.Get(), 0);
}

// After a build, the records the report priced hold 0 where their minutes were negative; the
// others keep theirs.
TEST(ZeroNegativeMinutes, TheRecordsTheReportPriced) {
  using testkit::Day;
  // Each list names the records its request takes. The open period starts at the earliest date, 5
  // January 1993, so record 7 is in it although it stands last. The cycle of January from day 10
  // takes 15 January but not the 5th, which belongs to December's cycle.
  const struct {
    const char* what;
    ReportRequest request;
    std::vector<size_t> zeroed;  // positions in the store
  } cases[] = {
      {"the year", {.kind = ReportKind::ForumsByYear}, {1, 2, 3, 4, 5, 6, 7}},
      {"the months", {.kind = ReportKind::MonthsForYear}, {1, 2, 3, 4, 5, 6, 7}},
      {"March", {.kind = ReportKind::ForumsForMonth, .month = 3}, {3}},
      {"5 January of any year", {.kind = ReportKind::ForumsForDay, .month = 1, .day = 5}, {1, 4, 6, 7}},
      {"a period", {.kind = ReportKind::ForumsForPeriod, .from = Day("19940106"), .to = Day("19941231")}, {2, 3, 5}},
      {"a period from the first record", {.kind = ReportKind::ForumsForPeriod, .from = kOpenDay, .to = Day("19940110")},
       {1, 4, 6, 7}},
      {"a cycle", {.kind = ReportKind::ForumsForCycle, .month = 1, .cycleDay = 10}, {2}},
      {"the months by cycle", {.kind = ReportKind::MonthsOfYears, .cycleDay = 10}, {1, 2, 3, 4, 5, 6, 7}},
      {"the years", {.kind = ReportKind::Years}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuilderRig rig;
    UsageStore& store = rig.state.ingest.store;
    // Record r gets -r minutes, so every untouched record has a value of its own and a mix-up
    // between records would show.
    for (size_t r = 1; r <= 7; ++r) store.records[r].minutes.Set(static_cast<int16_t>(-static_cast<int>(r)));
    store.records[3].minutes.Set(30);  // not negative: stays as it is
    const Report report = BuildReport(SourcesOf(rig.state), c.request);
    ZeroNegativeMinutes(store, report);
    for (size_t r = 1; r <= 7; ++r) {
      const bool zeroed = std::find(c.zeroed.begin(), c.zeroed.end(), r) != c.zeroed.end();
      // Record 3 is tested first because several lists contain it: it is taken by those reports,
      // but its 30 minutes are not negative and must survive.
      const int16_t expected = r == 3 ? int16_t{30} : zeroed ? int16_t{0} : static_cast<int16_t>(-static_cast<int>(r));
      EXPECT_EQ(store.records[r].minutes.Get(), expected) << "record " << r;
    }
  }
}

TEST(Builders, EmptyStoreLeavesEveryLineBlank) {
  TestRig rig;
  testkit::FillForums(rig.state, {});
  testkit::FillStore(rig.state, {});
  // Month and day are set for the kinds that read them; the period request is left with its
  // default days.
  for (const ReportKind kind : {ReportKind::ForumsByYear, ReportKind::MonthsForYear, ReportKind::ForumsForMonth,
                                 ReportKind::ForumsForDay, ReportKind::ForumsForPeriod}) {
    ExpectLines(BuildReport(SourcesOf(rig.state), {.kind = kind, .month = 1, .day = 1}), {});
  }
}

// The builders look a forum's line up once per run of equal names; on a shuffled store with
// free forums and a full table that must give the lines of looking every record up.
TEST(Builders, SameLinesAsLookingUpEveryRecord) {
  TestRig rig;
  ProgramState& state = rig.state;
  testkit::UseStandardSetup(state);
  std::vector<std::string> names;
  for (int f = 0; f < 150; ++f) names.push_back("F" + std::to_string(1000 + f));
  // One free forum is in the table and one is not: the table gets the first 99 names, so
  // names[120] has no entry and its records go to the catch-all line.
  state.setup.freeForums[1] = testkit::NameOf(names[7]);
  state.setup.freeForums[4] = testkit::NameOf(names[120]);
  testkit::FillForums(state, std::vector<std::string>(names.begin(), names.begin() + 99));
  std::vector<testkit::RecordFields> fieldsList;
  std::vector<std::string> dates;
  dates.reserve(3000);
  uint32_t seed = 12345;
  // A generator with a fixed seed, so every run builds the same store. The unsigned arithmetic
  // wraps by definition, and the shift drops the lowest bits, which repeat after short periods in
  // this kind of generator. The value returned is the one after the comma.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  for (int r = 0; r < 3000; ++r) {
    const uint32_t month = next() % 14;  // 0 and 13 have no month line
    const uint32_t day = 1 + next() % 31;
    dates.push_back("1994" + std::string(1, static_cast<char>('0' + month / 10)) +
                    std::string(1, static_cast<char>('0' + month % 10)) +
                    std::string(1, static_cast<char>('0' + day / 10)) + std::string(1, static_cast<char>('0' + day % 10)));
  }
  for (int r = 0; r < 3000; ++r) {
    const uint32_t forum = next() % 150;
    const int16_t baud = next() % 3 == 0 ? 9600 : 2400;
    // Ranges from -20 to 379, so some records have negative minutes.
    const auto minutes = static_cast<int16_t>(static_cast<int>(next() % 400) - 20);
    // The first 1500 records form 150 runs of ten, one for each name: records 0 to 9 are F1000,
    // 1490 to 1499 are F1149. After that each record has a randomly drawn forum, so runs are
    // mostly of length one.
    const size_t run = r < 1500 ? static_cast<size_t>(r / 10) % 150 : forum;  // runs, then scattered
    fieldsList.push_back({names[run], dates[static_cast<size_t>(r)], baud, minutes});
  }
  testkit::FillStore(state, fieldsList);

  // The take functions spell out the selection character by character instead of using the
  // builders' own tests, so an error there cannot hide on both sides of the comparison.
  const struct {
    const char* what;
    Report (*build)(const ReportSources&);
    bool (*take)(const UsageRecord&);
    bool byForum;
  } reports[] = {
      {"year", [](const ReportSources& s) { return BuildForumsByYear(s); }, [](const UsageRecord&) { return true; }, true},
      {"month", [](const ReportSources& s) { return BuildForumsForMonth(s, 4); },
       [](const UsageRecord& r) { return r.dateText[4] == '0' && r.dateText[5] == '4'; }, true},
      {"day", [](const ReportSources& s) { return BuildForumsForDay(s, 9, 11); },
       [](const UsageRecord& r) {
         return r.dateText[4] == '1' && r.dateText[5] == '1' && r.dateText[6] == '0' && r.dateText[7] == '9';
       },
       true},
      {"months", [](const ReportSources& s) { return BuildMonthsForYear(s); }, [](const UsageRecord&) { return true; },
       false},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(report.what);
    const ReportLines built = report.build(SourcesOf(state)).lines;
    ReportLines lines;
    // AddUsage accumulates into the lines, so they must be cleared before the first record is
    // added.
    ClearReportLines(lines);
    for (int r = 1; r <= 3000; ++r) {
      const UsageRecord& record = state.ingest.store.records[static_cast<size_t>(r)];
      if (!report.take(record)) continue;
      if (report.byForum) {
        AddUsage(lines, state.ingest.store, state.setup, r, FindForum(state.ingest.forums, record.forumName));
      } else {
        // No check for digits is needed, as the dates made above have digits throughout, with
        // months from 00 to 13.
        const int month = (record.dateText[4] - '0') * 10 + (record.dateText[5] - '0');
        if (month >= 1 && month <= 12) {
          AddUsage(lines, state.ingest.store, state.setup, r, month);
        } else {
          // Months 00 and 13 still have to reach the total line; skipping them would leave it
          // short of the built report's.
          AddUsageToTotals(lines, state.ingest.store, state.setup, r);
        }
      }
    }
    // Guards against a vacuous pass, where both sides agree because no record was taken.
    EXPECT_GT(built[0].totalMinutes, 0);
    testkit::ExpectSameSums(built, lines);
  }
}

}  // namespace
}  // namespace tollix
