// The forum table with its "CatchAll" entry, the forum-limit notice, and FindForum.
#include "ingest/forum_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "ingest/fast/usage_sort.h"
#include "ingest_fixtures.h"

namespace tollix {
namespace {

using testkit::Name;
using testkit::Record;

// Leading zeros make byte order the same as number order up to F999, so names made by counting up
// are already sorted.
std::string ForumNumber(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%03d", i);
  return name;
}

Name8 Name8Of(const std::string& text) { return Record(text).forumName; }

// The records are laid down in key order, so no sort is run. Two dates for each forum put equal
// names side by side, which must give one entry and not two.
TEST(BuildForumTable, DistinctForumsUpToTheCapacity) {
  const struct {
    int forums;
    int16_t count;
    // The count includes "CatchAll": 99 forums fill the table to 100 without a notice, and the
    // hundredth is the first to find no room.
    bool notice;
  } cases[] = {{0, 1, false}, {1, 2, false}, {99, 100, false}, {100, 100, true}, {150, 100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.forums);
    IngestState ingest;
    std::vector<UsageRecord> records;
    for (int i = 0; i < c.forums; ++i) {
      records.push_back(Record(ForumNumber(i), "19940101"));
      records.push_back(Record(ForumNumber(i), "19940102"));
    }
    testkit::FillStore(ingest.store, records);
    testkit::ToldNotices notices;
    BuildForumTable(ingest, notices);

    const ForumTable& table = ingest.forums;
    EXPECT_EQ(table.count, c.count);
    EXPECT_EQ(Name(table.names[1]), "CatchAll");
    for (int entry = 2; entry <= table.count; ++entry) {
      // F000 is entry 2 and F098 entry 100; four blanks pad each name to eight.
      EXPECT_EQ(Name(table.names[static_cast<size_t>(entry)]), ForumNumber(entry - 2) + "    ");
    }
    for (int i = 0; i < c.forums; ++i) {
      const int expected = i < 99 ? i + 2 : 1;  // the largest names beyond 99 share "CatchAll"
      EXPECT_EQ(FindForum(table, Name8Of(ForumNumber(i))), expected) << ForumNumber(i);
    }
    // One notice, however many forums are left out: of 150, 51 have no entry.
    EXPECT_EQ(notices.told, c.notice ? std::vector<std::string>{"forums full"} : std::vector<std::string>{});
  }
}

TEST(BuildForumTable, BlankForumIsAForumAndSortsFirst) {
  IngestState ingest;
  std::vector<UsageRecord> records = {Record("B"), Record(""), Record("A"), Record("A")};
  testkit::FillStore(ingest.store, records);
  // The table takes names in record order, so the sort must come first for blank, A and B to be
  // entries 2, 3 and 4.
  SortUsage(ingest.store);
  testkit::ToldNotices notices;
  BuildForumTable(ingest, notices);
  const ForumTable& table = ingest.forums;
  ASSERT_EQ(table.count, 4);
  EXPECT_EQ(Name(table.names[2]), "        ");
  EXPECT_EQ(Name(table.names[3]), "A       ");
  EXPECT_EQ(Name(table.names[4]), "B       ");
  // An unused entry past the count is blank too, so only the count tells a listed blank forum from
  // a free place.
  EXPECT_EQ(Name(table.names[5]), "        ");
  EXPECT_EQ(FindForum(table, kBlankName), 2);
}

// Straight search over entries 2 to count: first equal entry, else "CatchAll".
int StraightFind(const ForumTable& table, const Name8& name) {
  for (int entry = 2; entry <= table.count; ++entry) {
    if (table.names[static_cast<size_t>(entry)] == name) return entry;
  }
  return 1;
}

TEST(FindForum, EveryEntryAndTheNamesBetweenThem) {
  IngestState ingest;
  testkit::FillStore(ingest.store, {Record("BB"), Record("DD"), Record("DD"), Record("FF")});
  testkit::ToldNotices notices;
  BuildForumTable(ingest, notices);
  const ForumTable& table = ingest.forums;
  // AA, CC, EE and GG fall before, between and after the entries. The empty name becomes eight
  // blanks and must not match an unused entry.
  const struct {
    const char* name;
    int entry;
  } cases[] = {{"BB", 2}, {"DD", 3}, {"FF", 4}, {"AA", 1}, {"CC", 1}, {"EE", 1}, {"GG", 1}, {"", 1},
               {"B", 1},  {"BBB", 1}, {"bb", 1}};
  for (const auto& c : cases) EXPECT_EQ(FindForum(table, Name8Of(c.name)), c.entry) << c.name;
  EXPECT_EQ(FindForum(table, Name8Of("CatchAll")), 1);  // entry 1 is never compared
  EXPECT_EQ(FindForum(ForumTable{}, Name8Of("BB")), 1);
}

// Filled by hand, with ZED ahead of ALPHA and again behind it: a search that relied on sorted
// names could miss ALPHA, or answer 4 for ZED.
TEST(FindForum, TableInAnyOrderFindsTheFirstEqualEntry) {
  ForumTable table;
  table.names[1] = Name8Of("CatchAll");
  table.names[2] = Name8Of("ZED");
  table.names[3] = Name8Of("ALPHA");
  table.names[4] = Name8Of("ZED");
  table.count = 4;
  EXPECT_EQ(FindForum(table, Name8Of("ZED")), 2);
  EXPECT_EQ(FindForum(table, Name8Of("ALPHA")), 3);
  EXPECT_EQ(FindForum(table, Name8Of("MID")), 1);
}

// The table is built for sorted records; in any other order it is still what the straight
// search of each record's name gives.
TEST(BuildForumTable, SameAsTheStraightSearchForAnyRecordOrder) {
  std::mt19937 random(1994);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::vector<UsageRecord> records;
    // Up to 130 names against room for 99, so a round can overflow the table; a round with no
    // records is possible too.
    const int pool = 1 + static_cast<int>(random() % 130);
    const int count = static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i) records.push_back(Record(ForumNumber(static_cast<int>(random() % static_cast<unsigned>(pool)))));
    IngestState ingest;
    testkit::FillStore(ingest.store, records);
    if (round % 2 == 0) SortUsage(ingest.store);
    testkit::ToldNotices notices;
    BuildForumTable(ingest, notices);

    ForumTable expected;
    expected.names[1] = Name8Of("CatchAll");
    expected.count = 1;
    bool full = false;
    for (int r = 1; r <= count && !full; ++r) {
      const Name8& name = ingest.store.records[static_cast<size_t>(r)].forumName;
      // The search comes before the capacity check, so a name already listed does not count as
      // overflow when the table is full.
      if (StraightFind(expected, name) != 1) continue;
      if (expected.count == kForumCapacity) {
        full = true;
        break;
      }
      // The count is also the index of the last entry, so it goes up before the write: the first
      // forum takes entry 2.
      expected.names[static_cast<size_t>(++expected.count)] = name;
    }
    const ForumTable& table = ingest.forums;
    ASSERT_EQ(table.count, expected.count);
    // The whole array is compared, so entries past the count must match those of a fresh table as
    // well.
    EXPECT_EQ(table.names, expected.names);
    EXPECT_EQ(notices.told.size(), full ? 1u : 0u);
    for (int i = 0; i < pool; ++i) {
      const Name8 name = Name8Of(ForumNumber(i));
      ASSERT_EQ(FindForum(table, name), StraightFind(expected, name));
    }
  }
}

}  // namespace
}  // namespace tollix
