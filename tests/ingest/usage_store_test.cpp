// The usage store: its size from free memory, the load sequence and the sort.
#include "ingest/fast/usage_sort.h"
#include "ingest/store_pages.h"
#include "ingest/usage_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <malloc.h>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "ingest_fixtures.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;
using testkit::Name;
using testkit::Record;

TEST(SizeUsageStore, LimitFromTheLargestFreeBlock) {
  const struct {
    uint32_t freeBytes;
    int16_t limit;
  } cases[] = {
      {520'000, 10000},      {31'200, 600},         {12'603 * 52 + 51, 12603},
      {40, 0},               {52, 1},               {40'000u * 52, 32766},
      {32'767u * 52, 32767}, {32'768u * 52, 32766}, {UINT32_MAX, 32766},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeBytes);
    EXPECT_EQ(StoreLimitFor(c.freeBytes), c.limit);
    FixedSystem system;
    system.freeMemory = c.freeBytes;
    UsageStore store;
    store.count = 3;
    store.stopReading = true;
    SizeUsageStore(store, system);
    EXPECT_EQ(store.limit, c.limit);
    EXPECT_EQ(store.count, 0);
    EXPECT_FALSE(store.stopReading);
    ASSERT_EQ(store.records.size(), static_cast<size_t>(c.limit) + 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(store.records.data());
    EXPECT_TRUE(std::all_of(bytes, bytes + store.records.size() * sizeof(UsageRecord), [](unsigned char b) { return b == 0; }));
  }
}

TEST(RecordArray, AssignsCopiesAndMovesWholeRecords) {
  RecordArray records;
  EXPECT_TRUE(records.empty());
  records.assign(3, Record("FILLED"));
  ASSERT_EQ(records.size(), 3u);
  for (const UsageRecord& r : records) EXPECT_EQ(Name(r.forumName), "FILLED  ");
  records[1] = Record("MIDDLE");
  RecordArray copy = records;
  // Changing the source after the copy shows that the two share no records: the copy must still
  // say MIDDLE.
  records[1] = Record("CHANGED");
  EXPECT_EQ(Name(copy[1].forumName), "MIDDLE  ");
  copy = records;
  EXPECT_EQ(Name(copy[1].forumName), "CHANGED ");
  const RecordArray moved = std::move(copy);
  EXPECT_EQ(moved.size(), 3u);
  // An array moved from must be empty, not merely valid, so reading it here is intended.
  EXPECT_TRUE(copy.empty());
  records.assign(0, UsageRecord{});
  EXPECT_TRUE(records.empty());
}

// The bytes of the array's pages that are resident (unused where the sanitizer skips the test).
[[maybe_unused]] size_t ResidentBytes(const RecordArray& records) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // mincore takes only an address at the start of a page. Clearing the low bits rounds down, as a
  // page size is a power of two: with pages of 4096, address 10000 becomes 8192.
  const auto from = reinterpret_cast<uintptr_t>(records.data()) & ~(page - 1);
  const auto to = reinterpret_cast<uintptr_t>(records.data() + records.size());
  // One byte for each page, rounded up so that a part page counts: with pages of 4096, a span of
  // 4097 gives (4097 + 4095) / 4096 = 2.
  std::vector<unsigned char> resident((to - from + page - 1) / page);
  // A failed call gives the largest size, which breaks the upper bounds in the test instead of
  // passing for few pages.
  if (::mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) return SIZE_MAX;
  // Only the lowest bit tells whether the page is resident; the other bits are reserved, so they
  // are masked off.
  return page * static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) != 0; }));
}

TEST(PrepareRecords, MakesPagesOnlyNearTheRecordsWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator places and touches memory its own way";
#else
  // A fixed threshold, so that every array is a mapping of its own, fresh from the system.
  ASSERT_EQ(::mallopt(M_MMAP_THRESHOLD, 128 * 1024), 1);
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  for (const size_t written : {size_t{1}, size_t{1000}, size_t{2600}, size_t{9000}, size_t{32767}}) {
    SCOPED_TRACE(written);
    UsageStore store;
    RecordArray& records = store.records;
    records.assign(32768, UsageRecord{});
    EXPECT_LE(ResidentBytes(records), page);  // the allocator's own words before the records
    for (size_t i = 1; i <= written; ++i) {
      PrepareRecords(store, i);
      records[i] = Record("FILLED");
    }
    const size_t used = (written + 1) * sizeof(UsageRecord);
    // What is made beyond the records written is the first batch and as much again as was
    // written, at most; a page more at each end for where the records lie in their pages.
    EXPECT_GE(ResidentBytes(records), used);
    EXPECT_LE(ResidentBytes(records), 65536 + 2 * used + 2 * page);
  }
#endif
}

TEST(LoadUsage, ReadsTheMonthsSortsAndBuildsTheForumTable) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.JAN", LogLine("01-20-1994", "beta") + LogLine("01-05-1994", "alpha"));
  testkit::WriteFile("AUTOSIG.DEC", LogLine("12-01-1994", "Alpha", "9600", "T08:00:00") +
                                        LogLine("01-05-1994", "alpha", "2400", "T09:30:00"));
  FixedSystem system;
  IngestState ingest;
  testkit::ToldNotices notices;
  LoadUsage(ingest, system, notices);
  const UsageStore& store = ingest.store;
  ASSERT_EQ(store.count, 4);
  EXPECT_EQ(notices.told, (std::vector<std::string>{"started " + std::to_string(store.limit), "count 2", "count 4"}));
  // The two ALPHA records of 5 January, from January's and December's logs, go by their time.
  const char* expected[][3] = {{"ALPHA   ", "19940105", "093000"},
                               {"ALPHA   ", "19940105", "140509"},
                               {"ALPHA   ", "19941201", "080000"},
                               {"BETA    ", "19940120", "140509"}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const UsageRecord& r = store.records[i + 1];
    EXPECT_EQ(Name(r.forumName), expected[i][0]);
    EXPECT_EQ(std::string(r.dateText.begin(), r.dateText.end()), expected[i][1]);
    EXPECT_EQ(std::string(r.timeText.begin(), r.timeText.end()), expected[i][2]);
  }
  EXPECT_EQ(ingest.forums.count, 3);
  EXPECT_EQ(Name(ingest.forums.names[2]), "ALPHA   ");
  EXPECT_EQ(Name(ingest.forums.names[3]), "BETA    ");
}

std::vector<std::string> Keys(const UsageStore& store) {
  std::vector<std::string> keys;
  for (int i = 1; i <= store.count; ++i) {
    const auto* bytes = reinterpret_cast<const char*>(&store.records[static_cast<size_t>(i)]);
    // The key is the first 22 bytes of a record: 8 of forum, 8 of date, 6 of time. Giving the
    // length keeps any NUL bytes in it.
    keys.emplace_back(bytes, kSortKeyLength);
  }
  return keys;
}

TEST(SortUsage, ForumThenDateThenTimeWithBlanksFirst) {
  UsageStore store;
  testkit::FillStore(store, {
                                Record("BETA", "19940301", "100000"),
                                Record("BETA", "19940215", "100000"),
                                Record("BET", "19940401", "100000"),
                                Record("BETA", "19940215", "090000"),
                                Record("B2", "19940101", "000000"),
                                Record("\x80", "19940101", "000000"),
                                Record("", "19940101", "000000"),
                            });
  SortUsage(store);
  // Names compare as unsigned bytes padded with blanks: the empty name comes first, BET goes
  // before BETA because a blank is below A, and the byte 80 hex goes after the letters.
  const std::vector<std::string> expected = {
      std::string(8, ' ') + "19940101000000", "B2      19940101000000", "BET     19940401100000",
      "BETA    19940215090000",              "BETA    19940215100000", "BETA    19940301100000",
      "\x80       19940101000000",
  };
  EXPECT_EQ(Keys(store), expected);
}

// Large stores are dealt into forum groups first when they name few forums; the order must be
// the same either way.
TEST(SortUsage, RandomRecordsEndInByteOrderOfTheirKeys) {
  const struct {
    size_t records;
    size_t forums;
  } cases[] = {{5000, 1}, {5000, 40}, {5000, 512}, {5000, 513}, {5000, 5000}, {1023, 20}, {1024, 20}, {300, 300}};
  const char bytes[] = {' ', '0', '9', 'A', 'Z', '\x7F', '\x80', '\xFF', '\0'};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.records << " records, " << c.forums << " forums");
    // Each case has its own fixed seed, such as 5,000,040 for 5000 records of 40 forums, so a
    // failure comes back on the next run.
    std::mt19937 random(static_cast<uint32_t>(c.records * 1000 + c.forums));
    std::vector<Name8> names;
    while (names.size() < c.forums) {
      Name8 name;
      for (char& b : name) b = bytes[random() % sizeof bytes];
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::vector<UsageRecord> records;
    for (size_t i = 0; i < c.records; ++i) {
      UsageRecord r{};
      // The first records take each name once, so the store really holds as many forums as the
      // case says; the rest draw at random.
      r.forumName = names[i < names.size() ? i : random() % names.size()];
      for (char& b : r.dateText) b = bytes[random() % 3];  // few dates, so that equal keys come up
      for (char& b : r.timeText) b = bytes[random() % 2];
      // The baud lies outside the key, so it can number the records without changing their order.
      r.baud.Set(static_cast<int16_t>(i));
      records.push_back(r);
    }
    // Without this the front of the store would run through the names one by one.
    std::shuffle(records.begin(), records.end(), random);
    UsageStore store;
    testkit::FillStore(store, records);
    SortUsage(store);
    const auto keyLess = [](const UsageRecord& a, const UsageRecord& b) { return std::memcmp(&a, &b, kSortKeyLength) < 0; };
    // This asks only for keys that do not fall; records with equal keys may stand in either order
    // here.
    EXPECT_TRUE(std::is_sorted(store.records.begin() + 1, store.records.end(), keyLess));
    // The same records, only moved: every baud (the record's number here) is still there once.
    std::vector<int> numbers;
    for (size_t i = 1; i < store.records.size(); ++i) numbers.push_back(store.records[i].baud.Get());
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < c.records; ++i) ASSERT_EQ(numbers[i], static_cast<int>(i));
    const UsageRecord zero{};
    EXPECT_EQ(std::memcmp(&store.records[0], &zero, sizeof(UsageRecord)), 0);
  }
}

TEST(SortUsage, SortsOnlyRecordsOneToCount) {
  UsageStore store;
  testkit::FillStore(store, {Record("C"), Record("B"), Record("A")});
  // The third record, A, would come first if it were sorted; left outside the count, it must stay
  // where it is.
  store.count = 2;
  SortUsage(store);
  EXPECT_EQ(Name(store.records[1].forumName), "B       ");
  EXPECT_EQ(Name(store.records[2].forumName), "C       ");
  EXPECT_EQ(Name(store.records[3].forumName), "A       ");
  store.count = 1;
  SortUsage(store);
  EXPECT_EQ(Name(store.records[1].forumName), "B       ");
  // This store has no slots at all, not even slot 0, so the sort must return without touching the
  // array.
  UsageStore empty;
  SortUsage(empty);
  EXPECT_TRUE(empty.records.empty());
}

// The load itself draws nothing and waits for nothing: it tells its notices, in order, that it
// started, the count now and then and at each log's end, where the store was full, and that the
// forum table was.
TEST(LoadUsage, TellsItsNoticesWhatItHasToSay) {
  testkit::ToldNotices notices;
  testkit::ScratchDirectory directory;
  std::string january, february;
  for (int i = 0; i < 300; ++i) january += LogLine("01-15-1994", "F" + std::to_string(100 + i % 101));
  for (int i = 0; i < 5; ++i) february += LogLine("02-15-1994", "G");
  testkit::WriteFile("AUTOSIG.JAN", january);
  testkit::WriteFile("AUTOSIG.FEB", "\r\n" + february);  // a blank line first: line numbers count it
  FixedSystem system;
  system.freeMemory = 303 * 52;
  IngestState ingest;
  LoadUsage(ingest, system, notices);
  EXPECT_EQ(notices.told, (std::vector<std::string>{"started 303", "count 256", "count 300", "full 2:5", "forums full"}));
  EXPECT_EQ(ingest.store.count, 303);
  EXPECT_EQ(ingest.forums.count, 100);
}

}  // namespace
}  // namespace tollix
