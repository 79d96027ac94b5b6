// Reading the monthly logs into the store: what the reading tells, the record limit, and logs that
// are not what they should be.
#include "ingest/log_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "ingest/usage_store.h"
#include "ingest_fixtures.h"
#include "platform/system.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;
using testkit::MarchLines;
using testkit::Name;

// The logs of the current directory loaded with a store sized for freeBytes; what the load told
// its notices is kept.
struct Loaded {
  // The free memory is set before LoadUsage runs, since the store's record limit comes from it.
  explicit Loaded(uint32_t freeBytes = 4'000'000'000u) {
    system.freeMemory = freeBytes;
    LoadUsage(ingest, system, notices);
  }
  FixedSystem system;
  IngestState ingest;
  testkit::ToldNotices notices;
};

// One month's log read into a store sized for freeBytes.
struct ReadMonth {
  // Sizes the store itself and then reads a single month, so the notices hold only what
  // ReadMonthLog tells, without the "started" notice that a full load gives first.
  ReadMonth(int month, uint32_t freeBytes = 4'000'000'000u) {
    system.freeMemory = freeBytes;
    SizeUsageStore(ingest.store, system);
    ReadMonthLog(ingest, month, notices);
  }
  FixedSystem system;
  IngestState ingest;
  testkit::ToldNotices notices;
};

TEST(ReadMonthLog, TheRecordLimitStopsAllReading) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.MAR", MarchLines("L", 10));
  testkit::WriteFile("AUTOSIG.DEC", MarchLines("Z", 3));
  // The limit is one record for each 52 bytes free, so 5 * 52 allows five.
  const Loaded load(5 * 52);
  const UsageStore& store = load.ingest.store;
  EXPECT_EQ(store.limit, 5);
  EXPECT_EQ(store.count, 5);
  EXPECT_TRUE(store.stopReading);
  EXPECT_EQ(store.stopMonth, 3);
  // Five lines fill the store without stopping anything; the sixth, which finds no room, sets the
  // stop and is the line reported.
  EXPECT_EQ(store.stopLine, 6u);
  // Records are counted from 1. The forum names run LA, LB and so on, padded with spaces to 8
  // characters.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(Name(store.records[static_cast<size_t>(i)].forumName), std::string("L") + char('A' + i - 1) + "      ");
  }
  EXPECT_EQ(load.notices.told, (std::vector<std::string>{"started 5", "full 3:6"})) << "December is not read";
}

TEST(ReadMonthLog, BlankLinesAreNotCountedAndNeverReachTheLimit) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.JAN", LogLine("01-02-1994", "A") + "\r\n" + std::string("\0 \0\r\n", 5) +
                                        LogLine("01-03-1994", "B") + "  \r\n\r\n   ");
  // Room for exactly two records: the store is full after the second log line, and the blank ones
  // behind it must not set stopReading. A line of only NUL bytes and spaces counts as blank.
  const ReadMonth read(1, 2 * 52);
  EXPECT_EQ(read.ingest.store.count, 2);
  EXPECT_FALSE(read.ingest.store.stopReading);
  EXPECT_EQ(read.notices.told, std::vector<std::string>{"count 2"});
}

TEST(ReadMonthLog, RecordsInTheirLinesOrderAndTheCountTold) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.JUN", MarchLines("J", 12));
  const ReadMonth read(6);
  EXPECT_EQ(read.ingest.store.count, 12);
  EXPECT_EQ(read.notices.told, std::vector<std::string>{"count 12"});
  // The twelfth record carries the twelfth letter, L, after the J. Its date is kept year first,
  // without separators.
  const UsageRecord& last = read.ingest.store.records[12];
  EXPECT_EQ(Name(last.forumName), "JL      ");
  EXPECT_EQ(std::string(last.dateText.begin(), last.dateText.end()), "19940315");
  EXPECT_EQ(last.minutes.Get(), 123);
}

// The count is told now and then while a log is read (every 256th record), and at its end.
TEST(ReadMonthLog, TheCountIsToldAsTheReadingGoes) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.JUN", MarchLines("J", 600));
  const ReadMonth read(6);
  // 600 is two full steps of 256 and 88 more, so the last notice comes from the end of the log.
  EXPECT_EQ(read.notices.told, (std::vector<std::string>{"count 256", "count 512", "count 600"}));
}

TEST(ReadMonthLog, LogsThatAreNotWhatTheyShouldBe) {
  const std::string good = LogLine("05-01-1994", "GOOD");
  const std::string tenMegabytes(10'000'000, 'x');
  // The counts follow from the line rules. An LF alone ends no line, so the two short entries are
  // one line and one record. Lines above 4,094 bytes are dropped, which leaves nothing of the
  // 50,000 commas or the 100,000 NUL bytes. A single comma is not blank, so it makes a record even
  // with its fields empty.
  const struct {
    const char* what;
    std::string bytes;
    int records;
  } cases[] = {
      {"a 10 MB single line", tenMegabytes, 0},
      {"a 10 MB line, then a good one", tenMegabytes + "\r\n" + good, 1},
      {"no line ends at all, short", "05-01-1994,2400,T10:00:00,0,5,ONE\n05-02-1994,2400,T10:00:00,0,5,TWO", 1},
      {"no line ends at all, long", std::string(50'000, ',') + "\n", 0},
      {"NUL bytes", std::string(4, '\0') + "\r\n" + std::string("\0 05-01-1994,\0 2400,T10:00:00,0,5,\0F\0O\r\n", 39), 1},
      {"only NUL bytes", std::string(100'000, '\0'), 0},
      {"commas only", std::string(9000, ',') + "\r\n,\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    testkit::WriteFile("AUTOSIG.MAY", c.bytes);
    const ReadMonth read(5);
    EXPECT_EQ(read.ingest.store.count, c.records);
    EXPECT_FALSE(read.ingest.store.stopReading);
  }
}

TEST(ReadMonthLog, NulBytesInsideFieldsStay) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("AUTOSIG.MAY", std::string("\0 05-01-1994,\0 2400,T10:00:00,0,5,\0F\0o\r\n", 39));
  const ReadMonth read(5);
  ASSERT_EQ(read.ingest.store.count, 1);
  const UsageRecord& record = read.ingest.store.records[1];
  // The NUL before the F is gone, while the one between the letters stays and takes up one of the
  // 8 characters. The small o is stored as a capital.
  EXPECT_EQ(Name(record.forumName), std::string("F\0O     ", 8));
  // A NUL and a space before the digits do not spoil the number.
  EXPECT_EQ(record.baud.Get(), 2400);
}

TEST(ReadMonthLog, BinaryFileStaysWithinTheStore) {
  testkit::ScratchDirectory scratch;
  std::mt19937 random(26);
  std::string bytes(2'000'000, '\0');
  for (char& b : bytes) b = static_cast<char>(random() % 256);
  testkit::WriteFile("AUTOSIG.JUL", bytes);
  const Loaded load(300 * 52);
  // About one byte in 256 is a CR, so the file holds thousands of lines. They become records
  // whatever their content, and the count must stop exactly at the limit of 300.
  EXPECT_EQ(load.ingest.store.count, 300);
  EXPECT_TRUE(load.ingest.store.stopReading);
}

TEST(ReadMonthLog, DirectoryNamedLikeALogIsSkipped) {
  testkit::ScratchDirectory scratch;
  std::filesystem::create_directory("AUTOSIG.JAN");
  testkit::WriteFile("AUTOSIG.FEB", LogLine("02-01-1994", "FEB"));
  // A directory of the exact name hides no log whose name differs from it in case alone.
  std::filesystem::create_directory("AUTOSIG.MAR");
  // Needs a file system that tells names apart by case, as the directory and the log differ in
  // nothing else.
  testkit::WriteFile("autosig.mar", LogLine("03-01-1994", "MAR"));
  const Loaded load;
  // The January directory ends neither the load nor the months after it, and the records follow
  // the order of the months.
  EXPECT_EQ(load.ingest.store.count, 2);
  EXPECT_EQ(Name(load.ingest.store.records[1].forumName), "FEB     ");
  EXPECT_EQ(Name(load.ingest.store.records[2].forumName), "MAR     ");
}

TEST(ReadMonthLog, NamesIgnoreCaseAndTheUpperCaseOneWins) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, forum of its one line
    std::string forum;                                       // the forum read
  } cases[] = {
      {"a lower-case log alone", {{"autosig.mar", "LOWER"}}, "LOWER   "},
      {"both: the upper-case one", {{"autosig.mar", "LOWER"}, {"AUTOSIG.MAR", "UPPER"}}, "UPPER   "},
      {"mixed case", {{"Autosig.Mar", "MIXED"}}, "MIXED   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new directory for each case, so that no log of the previous case can be found.
    testkit::ScratchDirectory scratch;
    for (const auto& [name, forum] : c.files) testkit::WriteFile(name, LogLine("03-15-1994", forum));
    const Loaded load;
    // With two spellings present the count must still be 1: the month is read from one file, not
    // from both. The forum name then tells which one it was.
    ASSERT_EQ(load.ingest.store.count, 1);
    EXPECT_EQ(Name(load.ingest.store.records[1].forumName), c.forum);
  }
}

}  // namespace
}  // namespace tollix
