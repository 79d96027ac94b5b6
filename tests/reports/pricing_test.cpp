// Pricing a usage record into a report line and the totals line.
#include "reports/pricing.h"

#include <gtest/gtest.h>

#include "config/setup_file.h"
#include "report_fixtures.h"
#include "reports/report_text.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::FillStore;
using testkit::NameOf;
using testkit::TestRig;

// Minutes are in tenths of a minute and costs in ten-thousandths of a dollar, so 600 and 128400
// mean one hour and $12.84. The line's own totals are left out because ExpectLine derives them
// from the two classes.
struct Sums {
  int64_t class1Minutes, class1Cost, class2Minutes, class2Cost;
};

void ExpectLine(const ReportLine& line, const Sums& sums) {
  EXPECT_EQ(line.class1Minutes, sums.class1Minutes);
  EXPECT_EQ(line.class1Cost, sums.class1Cost);
  EXPECT_EQ(line.class2Minutes, sums.class2Minutes);
  EXPECT_EQ(line.class2Cost, sums.class2Cost);
  // The totals are checked against the sum of the classes, so a usage that reached a class column
  // but not the total columns, or the reverse, fails here.
  EXPECT_EQ(line.totalMinutes, sums.class1Minutes + sums.class2Minutes);
  EXPECT_EQ(line.totalCost, sums.class1Cost + sums.class2Cost);
}

// The record priced into the state's report lines, from its store at its setup.
void Price(ProgramState& state, int recordIndex, int lineIndex) {
  AddUsage(state.reports.report.lines, state.ingest.store, state.setup, recordIndex, lineIndex);
}
void PriceToTotals(ProgramState& state, int recordIndex) {
  AddUsageToTotals(state.reports.report.lines, state.ingest.store, state.setup, recordIndex);
}

// Blank means as ClearReportLines leaves an entry: the sums are zero and the name is the total's
// name, not spaces. A line that was named but got no usage therefore does not count as blank.
bool IsBlank(const ReportLine& line) {
  return line.name == kTotalName && line.class1Minutes == 0 && line.class1Cost == 0 && line.class2Minutes == 0 &&
         line.class2Cost == 0 && line.totalMinutes == 0 && line.totalCost == 0;
}

// The price of a tenth of a minute is (rate + 50) / 60 with the fraction dropped, and negative
// results become 0. So 69 gives 119 / 60 = 1, 70 gives 120 / 60 = 2 and 12800 gives 12850 / 60 =
// 214. For INT32_MAX the sum no longer fits 32 bits, so the addition has to be done in a wider
// type. Without the floor at 0, -1000 would give -950 / 60 = -15.
TEST(PriceOfTenth, AddsFiftyAndTruncates) {
  const struct {
    int32_t rate;
    int64_t price;
  } cases[] = {{0, 0},      {1, 0},      {9, 0},       {10, 1},       {69, 1},           {70, 2},
               {12800, 214}, {22800, 380}, {32767, 546}, {40000, 667},  {99990, 1667},     {INT32_MAX, 35791394},
               {-1, 0},      {-1000, 0},   {-9999, 0},   {INT32_MIN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(PriceOfTenth(c.rate), c.price);
  }
}

// The cost is the minutes times the price of one tenth, which is rounded first: 153 * 214 = 32742,
// and an hour at 12.80 costs 600 * 214 = 128400, four cents above the nominal rate. A free forum
// loses its cost but keeps its minutes in the class of its baud. Names match on all eight bytes,
// so case and trailing characters count.
TEST(AddUsage, PricesByClassFreeForumAndMinutes) {
  const Name8 blank = kBlankName;
  const struct {
    const char* what;
    int16_t baud1, baud2;
    int32_t rate1, rate2;
    Name8 free;  // the first free-forum entry; the other four stay blank
    testkit::RecordFields record;
    Sums expected;
  } cases[] = {
      {"2400 baud, 15.3 minutes", 2400, 9600, 12800, 22800, NameOf("NONE"), {"SPORTS", "19940105", 2400, 153},
       {153, 32742, 0, 0}},
      {"one hour at 12.80", 2400, 9600, 12800, 22800, NameOf("NONE"), {"SPORTS", "19940105", 2400, 600},
       {600, 128400, 0, 0}},
      {"one hour at 22.80", 2400, 9600, 12800, 22800, NameOf("NONE"), {"SPORTS", "19940105", 9600, 600},
       {0, 0, 600, 228000}},
      {"free forum keeps its class and minutes", 2400, 9600, 12800, 22800, NameOf("SPORTS"),
       {"SPORTS", "19940105", 2400, 153}, {153, 0, 0, 0}},
      {"free forum at the second rate", 2400, 9600, 12800, 22800, NameOf("SPORTS"),
       {"SPORTS", "19940105", 9600, 153}, {0, 0, 153, 0}},
      {"free entry in other case is not free", 2400, 9600, 12800, 22800, NameOf("sports"),
       {"SPORTS", "19940105", 2400, 10}, {10, 2140, 0, 0}},
      {"free entry differing in a trailing byte", 2400, 9600, 12800, 22800, NameOf("SPORTS X"),
       {"SPORTS", "19940105", 2400, 10}, {10, 2140, 0, 0}},
      {"blank free entries make a blank forum free", 2400, 9600, 12800, 22800, blank, {"", "19940105", 2400, 10},
       {10, 0, 0, 0}},
      {"unknown baud is class 2", 2400, 9600, 12800, 22800, NameOf("NONE"), {"SPORTS", "19940105", 1200, 10},
       {0, 0, 10, 3800}},
      {"baud1 equal to baud2 is class 1", 9600, 9600, 12800, 22800, NameOf("NONE"),
       {"SPORTS", "19940105", 9600, 10}, {10, 2140, 0, 0}},
      {"baud compared in 16 bits", static_cast<int16_t>(38400), 9600, 12800, 22800, NameOf("NONE"),
       {"SPORTS", "19940105", static_cast<int16_t>(38400), 10}, {10, 2140, 0, 0}},
      {"negative minutes count as none", 2400, 9600, 12800, 22800, NameOf("NONE"),
       {"SPORTS", "19940105", 2400, -25}, {0, 0, 0, 0}},
      {"rate 9 prices at 0", 2400, 9600, 9, 22800, NameOf("NONE"), {"SPORTS", "19940105", 2400, 500},
       {500, 0, 0, 0}},
      {"rate 10 prices at 1", 2400, 9600, 10, 22800, NameOf("NONE"), {"SPORTS", "19940105", 2400, 500},
       {500, 500, 0, 0}},
      {"a 32-bit rate of 40.00 prices positive", 2400, 9600, 40000, 22800, NameOf("NONE"),
       {"SPORTS", "19940105", 2400, 600}, {600, 400200, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestRig rig;
    ProgramState& state = rig.state;
    // Bauds are held in 16 bits on both sides, so 38400 wraps to the same negative number in the
    // setup and in the record and they still compare equal. Baud 1 is tested first, which decides
    // the case where both bauds are the same.
    state.setup.baud1 = c.baud1;
    state.setup.baud2 = c.baud2;
    state.setup.rate1 = c.rate1;
    state.setup.rate2 = c.rate2;
    // Just the first of the five entries is set. The rest stay blank, and a record whose forum
    // name is blank matches those.
    state.setup.freeForums[0] = c.free;
    FillStore(state, {c.record});
    ClearReportLines(state.reports.report.lines);
    Price(state, 1, 7);
    ExpectLine(state.reports.report.lines[7], c.expected);
    ExpectLine(state.reports.report.lines[0], c.expected);
    for (int k = 1; k < kReportLineCount; ++k) {
      if (k == 7) continue;
      EXPECT_TRUE(IsBlank(state.reports.report.lines[static_cast<size_t>(k)])) << "line " << k;
    }
  }
}

// AddUsage changes the record it prices: negative minutes are overwritten with 0 in the store, so
// code that reads the record later sees 0 as well. The lowest 16-bit value, -32768, is included
// because negating it would not fit its type.
TEST(AddUsage, NegativeMinutesAreLeftAsZeroInTheStore) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  FillStore(rig.state, {{"SPORTS", "19940105", 2400, -1}, {"SPORTS", "19940105", 2400, -32768}});
  ClearReportLines(rig.state.reports.report.lines);
  Price(rig.state, 1, 2);
  Price(rig.state, 2, 2);
  EXPECT_EQ(rig.state.ingest.store.records[1].minutes.Get(), 0);
  EXPECT_EQ(rig.state.ingest.store.records[2].minutes.Get(), 0);
  EXPECT_EQ(rig.state.reports.report.lines[0].totalMinutes, 0);
}

TEST(AddUsage, ANegativeRateTextPricesItsClassAtZero) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  // The rate goes through the text conversion to show that a minus sign survives it: "-1.00"
  // becomes -1000 thousandths. The floor at 0 is thus applied when pricing, not when the text is
  // read.
  rig.state.setup.rate1 = RateToThousandths("-1.00");
  ASSERT_EQ(rig.state.setup.rate1, -1000);
  FillStore(rig.state, {{"SPORTS", "19940105", 2400, 600}, {"SPORTS", "19940105", 9600, 600}});
  ClearReportLines(rig.state.reports.report.lines);
  Price(rig.state, 1, 2);
  Price(rig.state, 2, 2);
  ExpectLine(rig.state.reports.report.lines[2], {600, 0, 600, 228000});
  // Characters 11 to 26 are the class 1 minutes, a separating blank and the class 1 dollars. A
  // cost of 0 prints as eight blanks, not as .00.
  EXPECT_EQ(FormatReportLine(rig.state.reports.report.lines[2]).substr(11, 16), "   60.0         ")
      << "minutes shown, no dollars: the line agrees with its total";
}

TEST(AddUsage, FreeForumFoundInAnyOfTheFiveEntries) {
  for (size_t entry = 0; entry < 5; ++entry) {
    SCOPED_TRACE(entry);
    TestRig rig;
    testkit::UseStandardSetup(rig.state);
    // Filling the entries with another name first leaves exactly one that can match, so each pass
    // proves that its own position is searched.
    rig.state.setup.freeForums.fill(NameOf("OTHER"));
    rig.state.setup.freeForums[entry] = NameOf("SPORTS");
    FillStore(rig.state, {{"SPORTS", "19940105", 2400, 100}});
    ClearReportLines(rig.state.reports.report.lines);
    Price(rig.state, 1, 1);
    EXPECT_EQ(rig.state.reports.report.lines[1].totalMinutes, 100);
    EXPECT_EQ(rig.state.reports.report.lines[1].totalCost, 0);
  }
}

// One record costs 32767 * 546 = 17890782. After 120 records the sum is 2146893840, still within a
// signed 32-bit integer, and the 121st takes it past 2147483647, so the sums need 64 bits.
TEST(AddUsage, SumsRunPast32Bits) {
  TestRig rig;
  rig.state.setup.baud1 = 2400;
  rig.state.setup.rate1 = 32767;  // 546 a tenth: 17,890,782 for the longest record
  std::vector<testkit::RecordFields> records(200, {"SPORTS", "19940105", 2400, 32767});
  FillStore(rig.state, records);
  ClearReportLines(rig.state.reports.report.lines);
  for (int r = 1; r <= 200; ++r) Price(rig.state, r, 3);
  EXPECT_EQ(rig.state.reports.report.lines[3].class1Cost, int64_t{200} * 17890782);
  EXPECT_EQ(rig.state.reports.report.lines[0].totalCost, int64_t{3578156400});
  EXPECT_EQ(rig.state.reports.report.lines[0].totalMinutes, int64_t{200} * 32767);
}

TEST(AddUsage, LineOutsideTheTableCountsInTheTotalsOnly) {
  for (int lineIndex : {0, -1, 101, 5000}) {
    SCOPED_TRACE(lineIndex);
    TestRig rig;
    testkit::UseStandardSetup(rig.state);
    FillStore(rig.state, {{"SPORTS", "19940105", 2400, 10}});
    ClearReportLines(rig.state.reports.report.lines);
    Price(rig.state, 1, lineIndex);
    ExpectLine(rig.state.reports.report.lines[0], {10, 2140, 0, 0});
    for (int k = 1; k < kReportLineCount; ++k) EXPECT_TRUE(IsBlank(rig.state.reports.report.lines[static_cast<size_t>(k)]));
  }
}

TEST(AddUsage, RecordOutsideTheStoreAddsNothing) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  FillStore(rig.state, {{"SPORTS", "19940105", 2400, 10}});
  ClearReportLines(rig.state.reports.report.lines);
  // Records count from 1 and the store holds one. Index 0 is the unused entry, which exists in the
  // vector but is not a record, 2 is one past the last, and 40000 does not fit the store's 16-bit
  // count.
  for (int recordIndex : {0, -3, 2, 40000}) Price(rig.state, recordIndex, 1);
  EXPECT_TRUE(IsBlank(rig.state.reports.report.lines[0]));
  EXPECT_TRUE(IsBlank(rig.state.reports.report.lines[1]));
}

// The totals-only path must use the same class choice and price: 33 tenths at 9600 baud cost 33 *
// 380 = 12540 in class 2.
TEST(AddUsageToTotals, PricesAsAddUsageDoes) {
  TestRig rig;
  testkit::UseStandardSetup(rig.state);
  FillStore(rig.state, {{"SPORTS", "19940105", 9600, 33}});
  ClearReportLines(rig.state.reports.report.lines);
  PriceToTotals(rig.state, 1);
  ExpectLine(rig.state.reports.report.lines[0], {0, 0, 33, 33 * 380});
}

TEST(ClearReportLines, LeavesEveryEntryBlankAndNamedTotal) {
  TestRig rig;
  // Each field gets a value other than its cleared one, so a field that ClearReportLines skipped
  // would show up in IsBlank.
  for (ReportLine& line : rig.state.reports.report.lines) {
    line.name = NameOf("SPORTS");
    line.class1Minutes = line.class1Cost = line.class2Minutes = line.class2Cost = 9;
    line.totalMinutes = line.totalCost = 18;
  }
  ClearReportLines(rig.state.reports.report.lines);
  for (const ReportLine& line : rig.state.reports.report.lines) EXPECT_TRUE(IsBlank(line));
  EXPECT_EQ(std::string(kTotalName.begin(), kTotalName.end()), "Total...");
}

}  // namespace
}  // namespace tollix
