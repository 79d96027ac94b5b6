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

// Checks how usage records are priced into report lines, against sums worked out by hand. A test
// sets the bauds and rates, fills the store, clears the report lines, and only then prices records
// by their position in the store into a numbered line; entry 0 of the same table gathers the
// totals. Minutes are counted in tenths and costs in ten-thousandths of a dollar, so 600 tenths at
// 214 each make 128400, or $12.84. The helpers compare whole lines, so a sum that lands in the
// wrong class or on the wrong line fails as surely as a wrong price.
struct Sums {
  int64_t class1Minutes, class1Cost, class2Minutes, class2Cost;
};

// The caller gives the sums of the two classes alone; the totals are worked out from them, which
// also holds the line to total = class 1 + class 2. The name is not compared.
void ExpectLine(const ReportLine& line, const Sums& sums) {
  EXPECT_EQ(line.class1Minutes, sums.class1Minutes);
  EXPECT_EQ(line.class1Cost, sums.class1Cost);
  EXPECT_EQ(line.class2Minutes, sums.class2Minutes);
  EXPECT_EQ(line.class2Cost, sums.class2Cost);
  EXPECT_EQ(line.totalMinutes, sums.class1Minutes + sums.class2Minutes);
  EXPECT_EQ(line.totalCost, sums.class1Cost + sums.class2Cost);
}

// A program state and the report lines its records are priced into.
struct PricingRig : TestRig {
  ReportLines lines;
};

// The record priced into the rig's report lines, from its store at its setup.
void Price(PricingRig& rig, int recordIndex, int lineIndex) {
  AddUsage(rig.lines, rig.state.ingest.store, rig.state.setup, recordIndex, lineIndex);
}
void PriceToTotals(PricingRig& rig, int recordIndex) {
  AddUsageToTotals(rig.lines, rig.state.ingest.store, rig.state.setup, recordIndex);
}

// A blank line still has a name: clearing gives each entry kTotalName, so a line that is all zeros
// but carries a forum's name does not count as blank.
bool IsBlank(const ReportLine& line) {
  return line.name == kTotalName && line.class1Minutes == 0 && line.class1Cost == 0 && line.class2Minutes == 0 &&
         line.class2Cost == 0 && line.totalMinutes == 0 && line.totalCost == 0;
}

// The rate is in thousandths of a dollar an hour and the price in ten-thousandths a tenth of a
// minute: (rate + 50) / 60, cut to a whole number. 12800 gives 12850 / 60 = 214, 9 gives 59 / 60 =
// 0 and 10 gives 60 / 60 = 1. INT32_MAX + 50 does not fit in 32 bits, so the sum needs a wider
// type. Negative rates price at 0, where the formula alone would give -15 for -1000.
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

// Each case prices one record in a rig of its own. The price of a tenth is taken first and then
// multiplied by the minutes, so 153 tenths at 12800 cost 153 * 214 = 32742. The cases also fix the
// order of the choices: baud1 is compared before baud2, any other baud falls to class 2, and a
// free forum loses its cost but keeps its minutes in its class.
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
    PricingRig rig;
    ProgramState& state = rig.state;
    state.setup.baud1 = c.baud1;
    state.setup.baud2 = c.baud2;
    state.setup.rate1 = c.rate1;
    state.setup.rate2 = c.rate2;
    state.setup.freeForums[0] = c.free;
    FillStore(state, {c.record});
    ClearReportLines(rig.lines);
    Price(rig, 1, 7);
    ExpectLine(rig.lines[7], c.expected);
    ExpectLine(rig.lines[0], c.expected);
    for (int k = 1; k < kReportLineCount; ++k) {
      if (k == 7) continue;
      EXPECT_TRUE(IsBlank(rig.lines[static_cast<size_t>(k)])) << "line " << k;
    }
  }
}

// Pricing reads the store: the step after a build (ZeroNegativeMinutes) writes the 0.
TEST(AddUsage, NegativeMinutesCountAsZeroAndTheStoreStaysAsItWas) {
  PricingRig rig;
  testkit::UseStandardSetup(rig.state);
  FillStore(rig.state, {{"SPORTS", "19940105", 2400, -1}, {"SPORTS", "19940105", 2400, -32768}});
  ClearReportLines(rig.lines);
  Price(rig, 1, 2);
  Price(rig, 2, 2);
  EXPECT_EQ(rig.state.ingest.store.records[1].minutes.Get(), -1);
  EXPECT_EQ(rig.state.ingest.store.records[2].minutes.Get(), -32768);
  EXPECT_EQ(rig.lines[0].totalMinutes, 0);
  EXPECT_EQ(rig.lines[0].totalCost, 0);
}

TEST(AddUsage, ANegativeRateTextPricesItsClassAtZero) {
  PricingRig rig;
  testkit::UseStandardSetup(rig.state);
  rig.state.setup.rate1 = RateToThousandths("-1.00");
  // The zero price below proves something only if the text was really read as a negative rate, so
  // the test stops here when it was not.
  ASSERT_EQ(rig.state.setup.rate1, -1000);
  FillStore(rig.state, {{"SPORTS", "19940105", 2400, 600}, {"SPORTS", "19940105", 9600, 600}});
  ClearReportLines(rig.lines);
  Price(rig, 1, 2);
  Price(rig, 2, 2);
  // Only class 1 has the negative rate: its 600 tenths are kept at no cost, while class 2 is
  // priced as usual at 600 * 380 = 228000.
  ExpectLine(rig.lines[2], {600, 0, 600, 228000});
  EXPECT_EQ(FormatReportLine(rig.lines[2]).substr(11, 16), "   60.0         ")
      << "minutes shown, no dollars: the line agrees with its total";
}

TEST(AddUsage, FreeForumFoundInAnyOfTheFiveEntries) {
  for (size_t entry = 0; entry < 5; ++entry) {
    SCOPED_TRACE(entry);
    PricingRig rig;
    testkit::UseStandardSetup(rig.state);
    // The other four entries hold a name that matches no record, so the match can come only from
    // the entry under test.
    rig.state.setup.freeForums.fill(NameOf("OTHER"));
    rig.state.setup.freeForums[entry] = NameOf("SPORTS");
    FillStore(rig.state, {{"SPORTS", "19940105", 2400, 100}});
    ClearReportLines(rig.lines);
    Price(rig, 1, 1);
    EXPECT_EQ(rig.lines[1].totalMinutes, 100);
    EXPECT_EQ(rig.lines[1].totalCost, 0);
  }
}

// One record of 32767 tenths costs 32767 * 546 = 17890782, which still fits in 32 bits. Two
// hundred of them reach 3578156400, above the signed 32-bit limit of 2147483647, so the sums must
// be kept in 64 bits.
TEST(AddUsage, SumsRunPast32Bits) {
  PricingRig rig;
  rig.state.setup.baud1 = 2400;
  rig.state.setup.rate1 = 32767;  // 546 a tenth: 17,890,782 for the longest record
  std::vector<testkit::RecordFields> records(200, {"SPORTS", "19940105", 2400, 32767});
  FillStore(rig.state, records);
  ClearReportLines(rig.lines);
  for (int r = 1; r <= 200; ++r) Price(rig, r, 3);
  // The int64_t factor makes the multiplication itself 64 bits wide; as a product of two ints it
  // would overflow before the comparison.
  EXPECT_EQ(rig.lines[3].class1Cost, int64_t{200} * 17890782);
  EXPECT_EQ(rig.lines[0].totalCost, int64_t{3578156400});
  EXPECT_EQ(rig.lines[0].totalMinutes, int64_t{200} * 32767);
}

TEST(AddUsage, LineOutsideTheTableCountsInTheTotalsOnly) {
  for (int lineIndex : {0, -1, 101, 5000}) {
    SCOPED_TRACE(lineIndex);
    PricingRig rig;
    testkit::UseStandardSetup(rig.state);
    FillStore(rig.state, {{"SPORTS", "19940105", 2400, 10}});
    ClearReportLines(rig.lines);
    Price(rig, 1, lineIndex);
    ExpectLine(rig.lines[0], {10, 2140, 0, 0});
    for (int k = 1; k < kReportLineCount; ++k) EXPECT_TRUE(IsBlank(rig.lines[static_cast<size_t>(k)]));
  }
}

TEST(AddUsage, RecordOutsideTheStoreAddsNothing) {
  PricingRig rig;
  testkit::UseStandardSetup(rig.state);
  FillStore(rig.state, {{"SPORTS", "19940105", 2400, 10}});
  ClearReportLines(rig.lines);
  // The store holds one record, at position 1. Position 0 is the unused entry, 2 is just past the
  // end, and 40000 lies beyond what a 16-bit count can hold.
  for (int recordIndex : {0, -3, 2, 40000}) Price(rig, recordIndex, 1);
  EXPECT_TRUE(IsBlank(rig.lines[0]));
  EXPECT_TRUE(IsBlank(rig.lines[1]));
}

TEST(AddUsageToTotals, PricesAsAddUsageDoes) {
  PricingRig rig;
  testkit::UseStandardSetup(rig.state);
  FillStore(rig.state, {{"SPORTS", "19940105", 9600, 33}});
  ClearReportLines(rig.lines);
  PriceToTotals(rig, 1);
  ExpectLine(rig.lines[0], {0, 0, 33, 33 * 380});
}

// Every sum starts out nonzero and every name different, so a field that ClearReportLines left
// alone would show.
TEST(ClearReportLines, LeavesEveryEntryBlankAndNamedTotal) {
  PricingRig rig;
  for (ReportLine& line : rig.lines) {
    line.name = NameOf("SPORTS");
    line.class1Minutes = line.class1Cost = line.class2Minutes = line.class2Cost = 9;
    line.totalMinutes = line.totalCost = 18;
  }
  ClearReportLines(rig.lines);
  for (const ReportLine& line : rig.lines) EXPECT_TRUE(IsBlank(line));
  // IsBlank compares names with kTotalName itself and would follow any change to it, so the text
  // is pinned here on its own.
  EXPECT_EQ(std::string(kTotalName.begin(), kTotalName.end()), "Total...");
}

}  // namespace
}  // namespace tollix
