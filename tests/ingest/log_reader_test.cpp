// Reading the monthly logs into the store: the running count, the record limit and its message,
// and logs that are not what they should be.
#include "ingest/log_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include "ingest/load_screen.h"
#include "ingest/usage_store.h"
#include "ingest_fixtures.h"
#include "base/numbers.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;
using testkit::Name;

// Builds count log lines whose forum names differ in the letter after the prefix: A for the first,
// B for the second. The tests can so tell from a stored name which line a record came from.
std::string Lines(const std::string& prefix, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += LogLine("03-15-1994", prefix + static_cast<char>('A' + i - 1), "2400", "T10:00:0" + std::to_string(i % 10));
  }
  return bytes;
}

TEST(SetCountText, SameAsThePaddedNumberFieldForEveryCount) {
  std::string text;
  // The counter is an int because an int16_t could not go past 32767 to end the loop. The same
  // text is reused throughout, so nothing of the former count may remain in it.
  for (int count = 0; count <= 32767; ++count) {
    SetCountText(text, static_cast<int16_t>(count));
    ASSERT_EQ(text, PaddedNumberField(count, kMask5)) << count;
  }
  SetCountText(text, 12345);
  // The field has five places but only four are for digits here: from 12345 the leading digit
  // gives way to '%'. The zeros of 10005 stay, as they are digits of the number and not padding.
  EXPECT_EQ(text, "%2345");
  SetCountText(text, 10005);
  EXPECT_EQ(text, "%0005");
}

TEST(ReadMonthLog, RecordLimitStopsAllReadingWithItsMessage) {
  const struct {
    int month;
    const char* fileName;
    // The file number is right-aligned, so 3 has one space more before it than 12 and the full
    // stop stays in the same column.
    const char* secondLine;
  } cases[] = {
      {3, "AUTOSIG.MAR", "AUTOSIG.MAR, File Number   3.  Files to this point will be processed."},
      {12, "AUTOSIG.DEC", "AUTOSIG.DEC, File Number  12.  Files to this point will be processed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    testkit::ScratchDirectory scratch;
    testkit::TestRig rig;
    // A record takes 52 bytes of the free memory, so this leaves room for exactly 5, and the sixth
    // of the ten lines meets the limit.
    rig.system.freeMemory = 5 * 52;
    testkit::WriteFile(c.fileName, Lines("L", 10));
    // A later log that could be read if only the current month were given up. The count of 5 below
    // shows that reading stops for all the months.
    if (c.month < 12) testkit::WriteFile("AUTOSIG.DEC", Lines("Z", 3));
    // A key pressed before the message appears must not answer it: it is thrown away, which the
    // discarded count of 1 checks, and the ENTER after it ends the wait.
    rig.terminal.TypeAhead({'x'});
    rig.terminal.Type(KeyEnter);
    ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));

    const UsageStore& store = rig.state.ingest.store;
    EXPECT_EQ(store.limit, 5);
    EXPECT_EQ(store.count, 5);
    EXPECT_TRUE(store.stopReading);
    for (int i = 1; i <= 5; ++i) {
      // Records are numbered from 1, so record i is at index i and the last one at index count.
      // Names are padded with spaces to 8 characters.
      EXPECT_EQ(Name(store.records[static_cast<size_t>(i)].forumName), std::string("L") + char('A' + i - 1) + "      ");
    }
    EXPECT_EQ(rig.terminal.beeps, 1);
    EXPECT_EQ(rig.terminal.discarded, 1);
    EXPECT_EQ(rig.terminal.KeysLeft(), 0u);

    const uint8_t emphasis = rig.state.display.colours.emphasis;
    const std::string first = "Maximum number of records has been reached while reading";
    const std::string third = "....... [ENTER] to Continue.......";
    // Text takes a row and its first and last column, both included and counted from 1. A text
    // starting in column 10 therefore ends in column 9 + its length.
    EXPECT_EQ(rig.Text(12, 10, 9 + static_cast<int>(first.size())), first);
    EXPECT_TRUE(rig.AttrRun(12, 10, 9 + static_cast<int>(first.size()), emphasis));
    const std::string second = c.secondLine;
    EXPECT_EQ(rig.Text(13, 5, 4 + static_cast<int>(second.size())), second);
    EXPECT_TRUE(rig.AttrRun(13, 5, 4 + static_cast<int>(second.size()), emphasis));
    EXPECT_EQ(rig.Text(15, 30, 29 + static_cast<int>(third.size())), third);
    EXPECT_TRUE(rig.AttrRun(15, 30, 29 + static_cast<int>(third.size()), emphasis));
    // The message was on the terminal while the program waited.
    EXPECT_EQ(rig.terminal.lastShown.RowText(13).substr(4, second.size()), second);
    EXPECT_EQ(rig.Text(1, 8, 12), "    5");
    EXPECT_TRUE(rig.AttrRun(1, 8, 12, emphasis));
    EXPECT_EQ(rig.state.display.countText, "    5");
  }
}

// With no room at all, the first line that describes a connection brings the message; the
// blank lines before it do not.
TEST(ReadMonthLog, LimitZeroStopsAtTheFirstNonBlankLine) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  // Less than the 52 bytes of one record, so the limit comes out as 0.
  rig.system.freeMemory = 40;
  testkit::WriteFile("AUTOSIG.JAN", "\r\n   \r\n" + LogLine("01-02-1994", "A"));
  // This log must stay unread, since the stop in January holds for the months after it.
  testkit::WriteFile("AUTOSIG.FEB", LogLine("02-02-1994", "B"));
  rig.terminal.Type(KeyEnter);
  ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));
  EXPECT_EQ(rig.state.ingest.store.limit, 0);
  EXPECT_EQ(rig.state.ingest.store.count, 0);
  EXPECT_TRUE(rig.state.ingest.store.stopReading);
  EXPECT_EQ(rig.terminal.beeps, 1);
  EXPECT_EQ(rig.Text(13, 5, 30), "AUTOSIG.JAN, File Number  ");
  // The count text is set only when a record is stored. None was, so it is still empty and not a
  // padded 0.
  EXPECT_TRUE(rig.state.display.countText.empty());
  EXPECT_EQ(rig.Text(1, 8, 12), "     ");
  // One forum is listed although no record was stored, so the forum count cannot be taken from the
  // record count.
  EXPECT_EQ(rig.state.ingest.forums.count, 1);
}

TEST(ReadMonthLog, BlankLinesAreNotCountedAndNeverReachTheLimit) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  rig.system.freeMemory = 2 * 52;
  // ReadMonthLog is called directly here, so the store has to be given its limit first. The tests
  // that go through LoadUsage do without this call.
  SizeUsageStore(rig.state);
  // Room for two records and two real lines, with blank ones between and after them. A line of NUL
  // bytes and spaces is blank too. The blank lines after "B" arrive when the store is already
  // full, and must still bring no message; no key is waiting to answer one.
  testkit::WriteFile("AUTOSIG.JAN", LogLine("01-02-1994", "A") + "\r\n" + std::string("\0 \0\r\n", 5) +
                                        LogLine("01-03-1994", "B") + "  \r\n\r\n   ");
  ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { ReadMonthLog(rig.state, 1); }));
  EXPECT_EQ(rig.state.ingest.store.count, 2);
  EXPECT_FALSE(rig.state.ingest.store.stopReading);
  EXPECT_EQ(rig.terminal.beeps, 0);
}

TEST(ReadMonthLog, CountTextFollowsEveryRecord) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  SizeUsageStore(rig.state);
  testkit::WriteFile("AUTOSIG.JUN", Lines("J", 12));
  ReadMonthLog(rig.state, 6);
  EXPECT_EQ(rig.state.ingest.store.count, 12);
  EXPECT_EQ(rig.state.display.countText, "   12");
  EXPECT_EQ(rig.Text(1, 8, 12), "   12");
  // The twelfth record is at index 12, and its name ends in 'L', the twelfth letter.
  const UsageRecord& last = rig.state.ingest.store.records[12];
  EXPECT_EQ(Name(last.forumName), "JL      ");
  // The date is kept as year, month and day, turned round from the 03-15-1994 of the log line.
  EXPECT_EQ(std::string(last.dateText.begin(), last.dateText.end()), "19940315");
  EXPECT_EQ(last.minutes.Get(), 123);
}

// The count is written only when the screen is shown, so every screen shown while reading
// must carry the count of that moment, as if it were written for every record.
TEST(ReadMonthLog, ScreensShownWhileReadingCarryTheCountSoFar) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  SizeUsageStore(rig.state);
  // 600 lines pass the clock readings at 256 and 512 and end between two of them, so the final
  // count differs from any shown while reading.
  testkit::WriteFile("AUTOSIG.JUN", Lines("J", 600));
  ReadMonthLog(rig.state, 6);
  ASSERT_FALSE(rig.terminal.shown.empty());
  // The clock is read every 256th record, and the first time the screen is due at once.
  EXPECT_EQ(rig.terminal.shown.front().RowText(1).substr(7, 5), "  256");
  // How many screens appear depends on the clock, so only their contents are checked. A screen is
  // shown only where the clock is read, which leaves two possible counts.
  for (const Screen& shown : rig.terminal.shown) {
    const std::string count = shown.RowText(1).substr(7, 5);
    EXPECT_TRUE(count == "  256" || count == "  512") << count;
  }
  // The last count has to be written when reading ends, though none of the screens shown on the
  // way carried it.
  EXPECT_EQ(rig.Text(1, 8, 12), "  600");
  EXPECT_EQ(rig.state.display.countText, "  600");
}

TEST(ReadMonthLog, LogsThatAreNotWhatTheyShouldBe) {
  const std::string good = LogLine("05-01-1994", "GOOD");
  // Far over the longest line allowed, so it is passed over without a record, and a good line
  // after it is still read.
  const std::string tenMegabytes(10'000'000, 'x');
  const struct {
    const char* what;
    std::string bytes;
    // A line over 4,094 bytes gives no record whatever it holds, which is why 100,000 NUL bytes
    // give 0. LF alone ends no line, so the two entries joined by one are a single record. A lone
    // comma is not blank and gives a record with empty fields.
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
    testkit::TestRig rig;
    SizeUsageStore(rig.state);
    testkit::WriteFile("AUTOSIG.MAY", c.bytes);
    ReadMonthLog(rig.state, 5);
    EXPECT_EQ(rig.state.ingest.store.count, c.records);
    EXPECT_FALSE(rig.state.ingest.store.stopReading);
  }
}

TEST(ReadMonthLog, NulBytesInsideFieldsStay) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  SizeUsageStore(rig.state);
  // The space after the first two NULs is needed in the source: without it the digits that follow
  // would be read as part of the octal escape.
  testkit::WriteFile("AUTOSIG.MAY", std::string("\0 05-01-1994,\0 2400,T10:00:00,0,5,\0F\0o\r\n", 39));
  ReadMonthLog(rig.state, 5);
  ASSERT_EQ(rig.state.ingest.store.count, 1);
  const UsageRecord& record = rig.state.ingest.store.records[1];
  // The NUL before the F is gone while the one between the letters stays, the 'o' has become a
  // capital, and five spaces fill the name up to 8.
  EXPECT_EQ(Name(record.forumName), std::string("F\0O     ", 8));
  EXPECT_EQ(record.baud.Get(), 2400);
}

TEST(ReadMonthLog, BinaryFileStaysWithinTheStore) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  // Room for 300 records. With a CR in about every 257 bytes the file has some 7,800 lines, so the
  // limit is sure to be met and the ENTER typed below is needed.
  rig.system.freeMemory = 300 * 52;
  std::mt19937 random(26);
  std::string bytes(2'000'000, '\0');
  for (char& b : bytes) b = static_cast<char>(random() % 256);
  testkit::WriteFile("AUTOSIG.JUL", bytes);
  rig.terminal.Type(KeyEnter);
  ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));
  EXPECT_EQ(rig.state.ingest.store.count, 300);
  EXPECT_TRUE(rig.state.ingest.store.stopReading);
}

TEST(ReadMonthLog, DirectoryNamedLikeALogIsSkipped) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  // January's name exists but has no lines. The loading must go on to February without a message.
  std::filesystem::create_directory("AUTOSIG.JAN");
  testkit::WriteFile("AUTOSIG.FEB", LogLine("02-01-1994", "FEB"));
  ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));
  EXPECT_EQ(rig.state.ingest.store.count, 1);
  EXPECT_EQ(Name(rig.state.ingest.store.records[1].forumName), "FEB     ");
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
    testkit::ScratchDirectory scratch;
    testkit::TestRig rig;
    // The lower-case log is written first. Where the file system ignores case, both names are one
    // file and the second write replaces the first, so the expected forum is the same there.
    for (const auto& [name, forum] : c.files) testkit::WriteFile(name, LogLine("03-15-1994", forum));
    ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));
    // Must hold before record 1 is looked at, and shows that two spellings of one month are not
    // both read.
    ASSERT_EQ(rig.state.ingest.store.count, 1);
    EXPECT_EQ(Name(rig.state.ingest.store.records[1].forumName), c.forum);
  }
}

}  // namespace
}  // namespace tollix
