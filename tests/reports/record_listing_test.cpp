// The record listing: the records of a period in the store's order, each priced as AddUsage
// prices it, so that the records of each report line sum to that line.
#include "reports/record_listing.h"

#include <gtest/gtest.h>

#include "model/ingest_state.h"
#include "report_fixtures.h"
#include "reports/builders.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::TestRig;

// GAMMA has no entry (CatchAll); BETA is free; one record has negative minutes, one a baud of
// neither class.
struct ListingRig : TestRig {
  // The records take store positions 1 to 7 in the order given, and the tests refer to them by
  // those positions. The last one is of 1993, after records of 1994, so the store is deliberately
  // not in date order. ALPHA becomes forum entry 2 and BETA entry 3, behind CatchAll at 1.
  ListingRig() {
    testkit::UseStandardSetup(state);
    testkit::FillForums(state, {"ALPHA", "BETA"});
    // BETA goes into the last of the five free entries, so the listing has to search them all.
    state.setup.freeForums[4] = testkit::NameOf("BETA");
    testkit::FillStore(state, {
                                  {"ALPHA", "19940105", 2400, 100, "091500"},
                                  {"ALPHA", "19940115", 9600, 50},
                                  {"ALPHA", "19940305", 1200, 30},
                                  {"BETA", "19940105", 2400, 20},
                                  {"BETA", "19941231", 9600, -10},
                                  {"GAMMA", "19940105", 2400, 7},
                                  {"ALPHA", "19930105", 2400, 1},
                              });
  }
};

// Minutes are multiplied by 214 in class 1 and by 380 in class 2. A free record costs nothing but
// keeps its class and its minutes, and the free record with -10 tenths lists 0 of both.
TEST(ListRecords, EachRecordPricedInTheStoresOrder) {
  ListingRig rig;
  const ReportSources sources = SourcesOf(rig.state);
  // The report is a temporary that ends with this statement, while the listed records are used
  // further on. They point into the rig's store, which therefore has to outlive them and keep its
  // size.
  const std::vector<ListedRecord> listed = ListRecords(sources, BuildForumsByYear(sources), {});
  ASSERT_EQ(listed.size(), 7u);
  const struct {
    int baudClass;
    bool free;
    int64_t minutes, cost;
  } expected[] = {
      {1, false, 100, 100 * 214}, {2, false, 50, 50 * 380}, {2, false, 30, 30 * 380},  // 1200 baud: class 2
      {1, true, 20, 0},           {2, true, 0, 0},          {1, false, 7, 7 * 214},    {1, false, 1, 214},
  };
  for (size_t i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(i);
    // Addresses are compared, not contents: a listed record has to be the store's own entry and
    // not a copy. The listing counts from 0 and the store from 1, hence i + 1.
    EXPECT_EQ(listed[i].record, &rig.state.ingest.store.records[i + 1]) << "the store's order";
    EXPECT_EQ(listed[i].priced.baudClass, expected[i].baudClass);
    EXPECT_EQ(listed[i].free, expected[i].free);
    EXPECT_EQ(listed[i].priced.minutes, expected[i].minutes);
    EXPECT_EQ(listed[i].priced.cost, expected[i].cost);
  }
  EXPECT_EQ(rig.state.ingest.store.records[5].minutes.Get(), -10) << "the listing only reads the store";
}

// The period comes from the request inside the report, and the optional name narrows it to one
// forum. A month, day or cycle request here names no year, so January takes record 7 of 1993 too.
// Periods include both end days, as record 5 of 31 December shows. The cycle of December from the
// 10th runs to 9 January: it takes the records of 5 January and leaves out the one of the 15th.
// Forum names match exactly, so "alpha" finds nothing, and GAMMA is found although it has no table
// entry.
TEST(ListRecords, ThePeriodAndTheForumAsked) {
  using testkit::Day;
  const struct {
    const char* what;
    ReportRequest request;
    std::optional<Name8> forum;
    std::vector<size_t> records;  // positions in the store
  } cases[] = {
      {"January", {.kind = ReportKind::ForumsForMonth, .month = 1}, {}, {1, 2, 4, 6, 7}},
      {"5 January", {.kind = ReportKind::ForumsForDay, .month = 1, .day = 5}, {}, {1, 4, 6, 7}},
      {"a period", {.kind = ReportKind::ForumsForPeriod, .from = Day("19940106"), .to = Day("19941231")}, {}, {2, 3, 5}},
      {"open to the last", {.kind = ReportKind::ForumsForPeriod, .from = Day("19940106"), .to = kOpenDay}, {}, {2, 3, 5}},
      {"a cycle", {.kind = ReportKind::ForumsForCycle, .month = 12, .cycleDay = 10}, {}, {1, 4, 5, 6, 7}},
      {"one forum", {.kind = ReportKind::ForumsByYear}, testkit::NameOf("ALPHA"), {1, 2, 3, 7}},
      {"a forum as the records hold it", {.kind = ReportKind::ForumsByYear}, testkit::NameOf("alpha"), {}},
      {"one forum in January", {.kind = ReportKind::ForumsForMonth, .month = 1}, testkit::NameOf("GAMMA"), {6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ListingRig rig;
    std::vector<size_t> positions;
    const ReportSources sources = SourcesOf(rig.state);
    for (const ListedRecord& listed : ListRecords(sources, BuildReport(sources, c.request), c.forum)) {
      // Subtracting the address of entry 0 gives the position in the store, which works because
      // both pointers lie in the same vector.
      positions.push_back(static_cast<size_t>(listed.record - &rig.state.ingest.store.records[0]));
    }
    EXPECT_EQ(positions, c.records);
  }
}

// Summed by the line each record goes to, the listing gives every line of the forum report of
// the same request, class by class, to the ten-thousandth.
TEST(ListRecords, SumsToTheReportsLines) {
  for (const ReportRequest& request :
       {ReportRequest{.kind = ReportKind::ForumsByYear}, ReportRequest{.kind = ReportKind::ForumsForMonth, .month = 1},
        ReportRequest{.kind = ReportKind::ForumsForCycle, .month = 12, .cycleDay = 10}}) {
    ListingRig rig;
    const ReportSources sources = SourcesOf(rig.state);
    const Report report = BuildReport(sources, request);
    // The braces start the sums at zero, which the additions below rely on. The names are not
    // filled in and not compared.
    ReportLines sums{};
    for (const ListedRecord& listed : ListRecords(sources, report, {})) {
      for (size_t line : {static_cast<size_t>(FindForum(rig.state.ingest.forums, listed.record->forumName)), size_t{0}}) {
        (listed.priced.baudClass == 1 ? sums[line].class1Minutes : sums[line].class2Minutes) += listed.priced.minutes;
        (listed.priced.baudClass == 1 ? sums[line].class1Cost : sums[line].class2Cost) += listed.priced.cost;
        sums[line].totalCost += listed.priced.cost;
      }
    }
    // Lines without records are compared too and must be zero. For the report by year, entry 0
    // comes to 128 tenths in class 1 and 80 in class 2, at a cost of 108 * 214 + 80 * 380 = 53512,
    // as BETA's 20 tenths are free.
    for (int k = 0; k < kReportLineCount; ++k) {
      SCOPED_TRACE(k);
      const ReportLine& line = report.lines[static_cast<size_t>(k)];
      EXPECT_EQ(sums[static_cast<size_t>(k)].class1Minutes, line.class1Minutes);
      EXPECT_EQ(sums[static_cast<size_t>(k)].class2Minutes, line.class2Minutes);
      EXPECT_EQ(sums[static_cast<size_t>(k)].class1Cost, line.class1Cost);
      EXPECT_EQ(sums[static_cast<size_t>(k)].class2Cost, line.class2Cost);
      EXPECT_EQ(sums[static_cast<size_t>(k)].totalCost, line.totalCost);
    }
  }
}

}  // namespace
}  // namespace tollix
