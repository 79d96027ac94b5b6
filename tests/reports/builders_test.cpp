// The four report builders on a small store: lines, totals and period labels.
#include "reports/builders.h"

#include <gtest/gtest.h>

#include "ingest/forum_table.h"
#include "report_fixtures.h"
#include "reports/pricing.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::TestRig;

constexpr int64_t kPrice1 = 214;  // per tenth of a minute at 12.80
constexpr int64_t kPrice2 = 380;  // at 22.80

// Minutes in each class; the costs follow from the standard setup.
struct Expected {
  int line;
  int64_t class1Minutes, class2Minutes;
};

void ExpectLines(const ProgramState& state, std::initializer_list<Expected> expected) {
  std::array<bool, kReportLineCount> listed{};
  for (const Expected& e : expected) {
    SCOPED_TRACE("line " + std::to_string(e.line));
    const ReportLine& line = state.reports.lines[static_cast<size_t>(e.line)];
    listed[static_cast<size_t>(e.line)] = true;
    EXPECT_EQ(line.class1Minutes, e.class1Minutes);
    EXPECT_EQ(line.class1Cost, e.class1Minutes * kPrice1);
    EXPECT_EQ(line.class2Minutes, e.class2Minutes);
    EXPECT_EQ(line.class2Cost, e.class2Minutes * kPrice2);
    EXPECT_EQ(line.totalMinutes, e.class1Minutes + e.class2Minutes);
    EXPECT_EQ(line.totalCost, e.class1Minutes * kPrice1 + e.class2Minutes * kPrice2);
  }
  for (int k = 0; k < kReportLineCount; ++k) {
    if (listed[static_cast<size_t>(k)]) continue;
    EXPECT_EQ(state.reports.lines[static_cast<size_t>(k)].totalMinutes, 0) << "line " << k;
  }
}

std::string TitleLabel(const ProgramState& state) { return state.texts.headingLines[heading::kPrintTitle].substr(64, 9); }

// Three forums in the table; GAMMA has no entry and goes to "CatchAll". The last record is out
// of the sorted order, and of another year.
struct BuilderRig : TestRig {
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
    state.texts.headingLines[heading::kPrintTitle].resize(75, ' ');
    state.texts.headingLines[heading::kPrintTitle].replace(64, 11, "XXXXXXXXXZZ");  // an earlier, longer label
  }
};

TEST(FindForumForBuilders, IsTheStraightSearch) {
  // The builders' expectations below rest on this; with the table's placeholder it fails here
  // first.
  BuilderRig rig;
  EXPECT_EQ(FindForum(rig.state.ingest.forums, testkit::NameOf("ALPHA")), 2);
  EXPECT_EQ(FindForum(rig.state.ingest.forums, testkit::NameOf("BETA")), 3);
  EXPECT_EQ(FindForum(rig.state.ingest.forums, testkit::NameOf("GAMMA")), 1);
}

TEST(BuildForumsByYear, EveryRecordOnItsForumsLine) {
  BuilderRig rig;
  BuildForumsByYear(rig.state);
  ExpectLines(rig.state, {{0, 158, 60}, {1, 7, 0}, {2, 131, 50}, {3, 20, 10}});
  EXPECT_EQ(TitleLabel(rig.state), "YEAR     ");
  EXPECT_EQ(rig.state.texts.headingLines[heading::kPrintTitle].size(), 75u);
  EXPECT_EQ(rig.state.texts.headingLines[heading::kPrintTitle].substr(73), "ZZ") << "columns 74 and 75 stay";
  EXPECT_EQ(rig.Text(2), std::string(80, ' ')) << "the year reports show no label";
}

TEST(BuildForumsForMonth, TakesTheRecordsOfThatMonthOfEveryYear) {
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
    BuildForumsForMonth(rig.state, c.month);
    ExpectLines(rig.state, c.lines);
    EXPECT_EQ(TitleLabel(rig.state), std::string(c.label) + "      ");
    EXPECT_EQ(rig.Text(2, 1, 4), std::string(c.label) + " ");
    EXPECT_TRUE(rig.AttrRun(2, 1, 3, rig.state.display.colours.emphasis));
    EXPECT_EQ(rig.Attr(2, 4), 0x07) << "nothing written after the label";
  }
}

TEST(BuildForumsForDay, TakesTheRecordsOfThatMonthAndDay) {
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
    BuildForumsForDay(rig.state, c.day, c.month);
    ExpectLines(rig.state, c.lines);
    EXPECT_EQ(TitleLabel(rig.state), std::string(c.label) + "  ");
    EXPECT_EQ(rig.Text(2, 1, 8), std::string(c.label) + " ");
    EXPECT_TRUE(rig.AttrRun(2, 1, 7, rig.state.display.colours.emphasis));
  }
}

TEST(BuildMonthsForYear, EveryRecordOnItsMonthsLine) {
  BuilderRig rig;
  BuildMonthsForYear(rig.state);
  ExpectLines(rig.state, {{0, 158, 60}, {1, 128, 50}, {3, 30, 0}, {12, 0, 10}});
  EXPECT_EQ(TitleLabel(rig.state), "YEAR     ");
  EXPECT_EQ(rig.Text(2), std::string(80, ' '));
}

TEST(BuildMonthsForYear, DateWithoutAMonthCountsInTheTotalsOnly) {
  for (const char* date : {"199413 5", "1994  05", "19940005", "1994AB05", "19949905"}) {
    SCOPED_TRACE(date);
    TestRig rig;
    testkit::UseStandardSetup(rig.state);
    testkit::FillForums(rig.state, {"ALPHA"});
    testkit::FillStore(rig.state, {{"ALPHA", "19940105", 2400, 100}, {"ALPHA", date, 9600, 40}});
    BuildMonthsForYear(rig.state);
    ExpectLines(rig.state, {{0, 100, 40}, {1, 100, 0}});
    const ReportLine totals = rig.state.reports.lines[0];
    BuildForumsByYear(rig.state);
    EXPECT_EQ(rig.state.reports.lines[0].totalMinutes, totals.totalMinutes) << "both year reports agree";
    EXPECT_EQ(rig.state.reports.lines[0].totalCost, totals.totalCost);
  }
}

TEST(Builders, FreeForumAndNegativeMinutesAsAddUsagePricesThem) {
  BuilderRig rig;
  rig.state.setup.freeForums[2] = testkit::NameOf("BETA");
  rig.state.ingest.store.records[2].minutes.Set(-50);
  BuildForumsByYear(rig.state);
  EXPECT_EQ(rig.state.reports.lines[3].totalMinutes, 30);
  EXPECT_EQ(rig.state.reports.lines[3].totalCost, 0);
  EXPECT_EQ(rig.state.reports.lines[2].class2Minutes, 0);
  EXPECT_EQ(rig.state.ingest.store.records[2].minutes.Get(), 0);
}

TEST(Builders, EmptyStoreLeavesEveryLineBlank) {
  TestRig rig;
  testkit::FillForums(rig.state, {});
  testkit::FillStore(rig.state, {});
  for (auto build : {+[](ProgramState& s) { BuildForumsByYear(s); }, +[](ProgramState& s) { BuildMonthsForYear(s); },
                     +[](ProgramState& s) { BuildForumsForMonth(s, 1); },
                     +[](ProgramState& s) { BuildForumsForDay(s, 1, 1); }}) {
    rig.state.reports.lines[4].totalMinutes = 99;
    build(rig.state);
    ExpectLines(rig.state, {});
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
  state.setup.freeForums[1] = testkit::NameOf(names[7]);
  state.setup.freeForums[4] = testkit::NameOf(names[120]);
  testkit::FillForums(state, std::vector<std::string>(names.begin(), names.begin() + 99));
  std::vector<testkit::RecordFields> fieldsList;
  std::vector<std::string> dates;
  dates.reserve(3000);
  uint32_t seed = 12345;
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
    const auto minutes = static_cast<int16_t>(static_cast<int>(next() % 400) - 20);
    const size_t run = r < 1500 ? static_cast<size_t>(r / 10) % 150 : forum;  // runs, then scattered
    fieldsList.push_back({names[run], dates[static_cast<size_t>(r)], baud, minutes});
  }
  testkit::FillStore(state, fieldsList);
  for (int r = 1; r <= 3000; ++r) {
    UsageRecord& record = state.ingest.store.records[static_cast<size_t>(r)];
    if (record.minutes.Get() < 0) record.minutes.Set(0);  // the first build does this too
  }

  const struct {
    const char* what;
    void (*build)(ProgramState&);
    bool (*take)(const UsageRecord&);
    bool byForum;
  } reports[] = {
      {"year", [](ProgramState& s) { BuildForumsByYear(s); }, [](const UsageRecord&) { return true; }, true},
      {"month", [](ProgramState& s) { BuildForumsForMonth(s, 4); },
       [](const UsageRecord& r) { return r.dateText[4] == '0' && r.dateText[5] == '4'; }, true},
      {"day", [](ProgramState& s) { BuildForumsForDay(s, 9, 11); },
       [](const UsageRecord& r) {
         return r.dateText[4] == '1' && r.dateText[5] == '1' && r.dateText[6] == '0' && r.dateText[7] == '9';
       },
       true},
      {"months", [](ProgramState& s) { BuildMonthsForYear(s); }, [](const UsageRecord&) { return true; }, false},
  };
  for (const auto& report : reports) {
    SCOPED_TRACE(report.what);
    report.build(state);
    const auto built = state.reports.lines;
    ClearReportLines(state.reports);
    for (int r = 1; r <= 3000; ++r) {
      const UsageRecord& record = state.ingest.store.records[static_cast<size_t>(r)];
      if (!report.take(record)) continue;
      if (report.byForum) {
        AddUsage(state, r, FindForum(state.ingest.forums, record.forumName));
      } else {
        const int month = (record.dateText[4] - '0') * 10 + (record.dateText[5] - '0');
        if (month >= 1 && month <= 12) {
          AddUsage(state, r, month);
        } else {
          AddUsageToTotals(state, r);
        }
      }
    }
    EXPECT_GT(built[0].totalMinutes, 0);
    for (int k = 0; k < kReportLineCount; ++k) {
      SCOPED_TRACE(k);
      const ReportLine& a = built[static_cast<size_t>(k)];
      const ReportLine& b = state.reports.lines[static_cast<size_t>(k)];
      EXPECT_EQ(a.class1Minutes, b.class1Minutes);
      EXPECT_EQ(a.class1Cost, b.class1Cost);
      EXPECT_EQ(a.class2Minutes, b.class2Minutes);
      EXPECT_EQ(a.class2Cost, b.class2Cost);
      EXPECT_EQ(a.totalMinutes, b.totalMinutes);
      EXPECT_EQ(a.totalCost, b.totalCost);
    }
  }
}

}  // namespace
}  // namespace tollix
