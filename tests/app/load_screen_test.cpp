// The load on the program's screen: the status line and the reading text, the running count on
// row 1, the record-limit message and the forum-limit notice, each with its key.
#include "app/load_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"
#include "ingest/forum_table.h"
#include "ingest/ingest_fixtures.h"
#include "ingest/log_reader.h"
#include "ingest/usage_store.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;
using testkit::MarchLines;
using testkit::Name;
using testkit::Record;

// All counts an int16_t can hold from zero up are compared. From 10000 the five-character field
// shows '%' and the last four digits, so 12345 reads "%2345" and 10005 reads "%0005".
TEST(SetCountText, SameAsThePaddedNumberFieldForEveryCount) {
  // One string serves all the calls, so SetCountText has to replace what the call before left in
  // it.
  std::string text;
  // The counter is an int because an int16_t could not step past 32767 to end the loop.
  for (int count = 0; count <= 32767; ++count) {
    SetCountText(text, static_cast<int16_t>(count));
    ASSERT_EQ(text, PaddedNumberField(count, kMask5)) << count;
  }
  SetCountText(text, 12345);
  EXPECT_EQ(text, "%2345");
  SetCountText(text, 10005);
  EXPECT_EQ(text, "%0005");
}

TEST(LoadUsage, TheLimitTextFromTheLargestFreeBlock) {
  // The limit is the free bytes divided by 52, remainder dropped: 31'200 / 52 = 600, and the 51
  // spare bytes after 12'603 records add none. A quotient of exactly 32767 is kept, but a larger
  // one becomes 32766, not 32767, so 32'768 * 52 gives the smaller number.
  const struct {
    uint32_t freeBytes;
    const char* limitText;
  } cases[] = {
      {520'000, "10000"}, {31'200, "  600"},      {12'603 * 52 + 51, "12603"}, {40, "    0"},       {52, "    1"},
      {40'000u * 52, "32766"}, {32'767u * 52, "32767"}, {32'768u * 52, "32766"}, {UINT32_MAX, "32766"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freeBytes);
    testkit::ScratchDirectory scratch;
    testkit::TestRig rig;
    // The free memory must be set before LoadUsage, which works out the limit from it.
    rig.system.freeMemory = c.freeBytes;
    LoadUsage(rig.state);
    EXPECT_EQ(rig.state.display.limitText, c.limitText);
    // Unlike the count, a limit of five digits is written out in full, as "10000" shows.
    EXPECT_EQ(LimitText(rig.state.ingest.store.limit), c.limitText);
    EXPECT_EQ(rig.Text(1, 75, 79), c.limitText);
  }
}

TEST(LoadUsage, WithoutLogsShowsTheStatusLineAndTheReadingText) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  rig.system.freeMemory = 31'200;
  // Text left on row 20 shows that the load clears the screen before it draws its own; the row
  // must be blank afterwards.
  rig.console.PutText("old screen", 20, 1, 0x07);
  LoadUsage(rig.state);
  const ColourSet& c = rig.state.display.colours;
  EXPECT_FALSE(rig.console.screen.cursorVisible);
  EXPECT_EQ(rig.Text(1, 1, 7), "# Recs=");
  EXPECT_EQ(rig.Text(1, 8, 12), "     ");
  // "Limit=" takes columns 69 to 74, the number 75 to 79, and column 80 stays blank.
  EXPECT_EQ(rig.Text(1, 69, 80), "Limit=  600 ");
  EXPECT_TRUE(rig.AttrRun(1, 75, 79, c.emphasis));
  EXPECT_EQ(rig.Text(10, 25, 51), "Reading and sorting .......");
  EXPECT_TRUE(rig.AttrRun(10, 25, 51, c.normal));
  EXPECT_EQ(rig.Text(20), std::string(80, ' '));
  EXPECT_EQ(rig.state.ingest.store.count, 0);
  // With no record read the count is never written, so the text is empty, not "    0", and its
  // five columns stay blank.
  EXPECT_TRUE(rig.state.display.countText.empty());
  // The forum table is built even for an empty store, and its names are counted from 1 with
  // CatchAll first.
  EXPECT_EQ(rig.state.ingest.forums.count, 1);
  EXPECT_EQ(Name(rig.state.ingest.forums.names[1]), "CatchAll");
  EXPECT_EQ(rig.terminal.beeps, 0);
}

TEST(LoadUsage, TheCountOfTheSortedRecordsOnRowOne) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  // "alpha" here and "Alpha" in the December log are one forum, so three records give three table
  // entries: CatchAll, alpha and beta.
  testkit::WriteFile("AUTOSIG.JAN", LogLine("01-20-1994", "beta") + LogLine("01-05-1994", "alpha"));
  testkit::WriteFile("AUTOSIG.DEC", LogLine("12-01-1994", "Alpha", "9600", "T08:00:00"));
  LoadUsage(rig.state);
  EXPECT_EQ(rig.state.ingest.store.count, 3);
  EXPECT_EQ(rig.state.display.countText, "    3");
  EXPECT_EQ(rig.Text(1, 8, 12), "    3");
  EXPECT_EQ(rig.state.ingest.forums.count, 3);
}

// Both cases stop at the limit. March has a later log that must stay unread; December checks the
// last month and a file number of two digits, right-aligned in three columns.
TEST(LoadUsage, RecordLimitStopsAllReadingWithItsMessage) {
  const struct {
    int month;
    const char* fileName;
    const char* secondLine;
  } cases[] = {
      {3, "AUTOSIG.MAR", "AUTOSIG.MAR, File Number   3.  Files to this point will be processed."},
      {12, "AUTOSIG.DEC", "AUTOSIG.DEC, File Number  12.  Files to this point will be processed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    testkit::ScratchDirectory scratch;
    testkit::TestRig rig;
    // Room for exactly five records at 52 bytes each, while the log holds ten.
    rig.system.freeMemory = 5 * 52;
    testkit::WriteFile(c.fileName, MarchLines("L", 10));
    if (c.month < 12) testkit::WriteFile("AUTOSIG.DEC", MarchLines("Z", 3));
    // The 'x' stands for a key pressed before the message appeared. It must be thrown away, not
    // taken as the answer, so the Enter typed after it is what lets the load go on.
    rig.terminal.TypeAhead({'x'});
    rig.terminal.Type(KeyEnter);
    ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));

    const UsageStore& store = rig.state.ingest.store;
    EXPECT_EQ(store.limit, 5);
    EXPECT_EQ(store.count, 5);
    EXPECT_TRUE(store.stopReading);
    for (int i = 1; i <= 5; ++i) {
      // The records are counted from 1, and each name is filled with blanks to eight characters,
      // so "LA" is followed by six.
      EXPECT_EQ(Name(store.records[static_cast<size_t>(i)].forumName), std::string("L") + char('A' + i - 1) + "      ");
    }
    EXPECT_EQ(rig.terminal.beeps, 1);
    EXPECT_EQ(rig.terminal.discarded, 1);
    EXPECT_EQ(rig.terminal.KeysLeft(), 0u);

    const uint8_t emphasis = rig.state.display.colours.emphasis;
    const std::string first = "Maximum number of records has been reached while reading";
    const std::string third = "....... [ENTER] to Continue.......";
    // Columns count from 1 and both ends are included, so a text that starts at column 10 ends at
    // 9 plus its length. The message is still on the screen after its key, unlike the forum
    // notice.
    EXPECT_EQ(rig.Text(12, 10, 9 + static_cast<int>(first.size())), first);
    EXPECT_TRUE(rig.AttrRun(12, 10, 9 + static_cast<int>(first.size()), emphasis));
    const std::string second = c.secondLine;
    EXPECT_EQ(rig.Text(13, 5, 4 + static_cast<int>(second.size())), second);
    EXPECT_TRUE(rig.AttrRun(13, 5, 4 + static_cast<int>(second.size()), emphasis));
    EXPECT_EQ(rig.Text(15, 30, 29 + static_cast<int>(third.size())), third);
    EXPECT_TRUE(rig.AttrRun(15, 30, 29 + static_cast<int>(third.size()), emphasis));
    // The message was on the terminal while the program waited.
    EXPECT_EQ(rig.terminal.lastShown.RowText(13).substr(4, second.size()), second);
    // The count stays at the five stored records; the line that found no room is not counted.
    EXPECT_EQ(rig.Text(1, 8, 12), "    5");
    EXPECT_TRUE(rig.AttrRun(1, 8, 12, emphasis));
    EXPECT_EQ(rig.state.display.countText, "    5");
  }
}

// With no room at all, the first line that describes a connection brings the message; the
// blank lines before it do not.
TEST(LoadUsage, LimitZeroStopsAtTheFirstNonBlankLine) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  // Less than the 52 bytes of one record, so the limit is 0.
  rig.system.freeMemory = 40;
  testkit::WriteFile("AUTOSIG.JAN", "\r\n   \r\n" + LogLine("01-02-1994", "A"));
  testkit::WriteFile("AUTOSIG.FEB", LogLine("02-02-1994", "B"));
  // A single Enter is enough because reading stops in January; a second message for February would
  // find no key.
  rig.terminal.Type(KeyEnter);
  ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { LoadUsage(rig.state); }));
  EXPECT_EQ(rig.state.ingest.store.limit, 0);
  EXPECT_EQ(rig.state.ingest.store.count, 0);
  EXPECT_TRUE(rig.state.ingest.store.stopReading);
  EXPECT_EQ(rig.terminal.beeps, 1);
  EXPECT_EQ(rig.Text(13, 5, 30), "AUTOSIG.JAN, File Number  ");
  EXPECT_TRUE(rig.state.display.countText.empty());
  EXPECT_EQ(rig.Text(1, 8, 12), "     ");
  EXPECT_EQ(rig.state.ingest.forums.count, 1);
}

// A store sized for the test and the load's screen on it, as the load has it while it reads.
struct ReadingRig : testkit::TestRig {
  // ReadMonthLog is called without LoadUsage here, so the store has to be given its limit first,
  // or there would be no sized store to read into.
  ReadingRig() { SizeUsageStore(state.ingest.store, state.system); }
  // The rig is the base class and so is built before this member, which needs its state.
  LoadScreen screen{state};
};

TEST(ReadMonthLog, CountTextFollowsEveryRecord) {
  testkit::ScratchDirectory scratch;
  ReadingRig rig;
  // Twelve records are too few to reach a clock reading, so this checks that the count is also
  // brought up to date when the log ends.
  testkit::WriteFile("AUTOSIG.JUN", MarchLines("J", 12));
  ReadMonthLog(rig.state.ingest, 6, rig.screen);
  EXPECT_EQ(rig.state.ingest.store.count, 12);
  EXPECT_EQ(rig.state.display.countText, "   12");
  EXPECT_EQ(rig.Text(1, 8, 12), "   12");
}

// The count is written only when the screen is shown, so every screen shown while reading
// must carry the count of that moment, as if it were written for every record.
TEST(ReadMonthLog, ScreensShownWhileReadingCarryTheCountSoFar) {
  testkit::ScratchDirectory scratch;
  ReadingRig rig;
  // 600 records pass the clock readings at 256 and 512 and end between two of them.
  testkit::WriteFile("AUTOSIG.JUN", MarchLines("J", 600));
  ReadMonthLog(rig.state.ingest, 6, rig.screen);
  ASSERT_FALSE(rig.terminal.shown.empty());
  // The clock is read every 256th record, and the first time the screen is due at once.
  EXPECT_EQ(rig.terminal.shown.front().RowText(1).substr(7, 5), "  256");
  // Whether a second screen comes at 512 depends on the clock, so the loop accepts either count
  // and does not ask for both.
  for (const Screen& shown : rig.terminal.shown) {
    const std::string count = shown.RowText(1).substr(7, 5);
    EXPECT_TRUE(count == "  256" || count == "  512") << count;
  }
  // The final 600 is on the console's screen, though no screen shown during the reading carried
  // it.
  EXPECT_EQ(rig.Text(1, 8, 12), "  600");
  EXPECT_EQ(rig.state.display.countText, "  600");
}

TEST(BuildForumTable, TheForumLimitNoticeWaitsForItsKey) {
  const std::string notice = "Forum limit reached.  Excess to 'CatchAll'.";
  // 99 forums fit beside CatchAll; the 100th is the first that does not.
  for (const int forums : {99, 100, 150}) {
    SCOPED_TRACE(forums);
    testkit::TestRig rig;
    std::vector<UsageRecord> records;
    // Numbers from 100 keep three digits up to F249, so the names differ and their text order is
    // their number order.
    for (int i = 0; i < forums; ++i) records.push_back(Record("F" + std::to_string(100 + i)));
    testkit::FillStore(rig.state.ingest.store, records);
    // The key is typed in every case: with 99 forums it must be left unread, since nothing may
    // wait for it.
    rig.terminal.Type(KeyEnter);
    LoadScreen screen(rig.state);
    ASSERT_TRUE(rig.RunUntilKeysRunOut([&] { BuildForumTable(rig.state.ingest, screen); }));
    const bool full = forums > 99;
    // 150 forums still beep once: the notice comes once, not for each forum in excess.
    EXPECT_EQ(rig.terminal.beeps, full ? 1 : 0);
    EXPECT_EQ(rig.terminal.KeysLeft(), full ? 0u : 1u);
    if (!full) continue;
    const Screen& shown = rig.terminal.lastShown;
    // The notice has 43 characters and is filled with blanks to 54 columns, all of which must be
    // on the screen; the attribute is checked at both ends of that field.
    EXPECT_EQ(shown.RowText(25).substr(0, 54), notice + std::string(54 - notice.size(), ' '));
    EXPECT_EQ(shown.At(25, 1)->attribute, rig.state.display.colours.alert);
    EXPECT_EQ(shown.At(25, 54)->attribute, rig.state.display.colours.alert);
    EXPECT_EQ(rig.Text(25), std::string(80, ' '));  // cleared after the key
  }
}

}  // namespace
}  // namespace tollix
