// QUIT: the setup save, "TOLLIX.CUM" and the error lines of locations 3 and 4.
#include "app/quit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/load_screen.h"
#include "config/setup_file.h"
#include "ingest/ingest_fixtures.h"
#include "program/error_path.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;

// A run as QUIT finds it: "TOLLIX.CNF" made at start-up, the logs loaded.
struct QuitRun {
  // Declared before the rig, so it is made first and removed last.
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;

  // The logs are loaded first and the flag is then put straight into the state, so each test
  // chooses it without a setup file of its own. An empty log text means no January file and so no
  // records.
  explicit QuitRun(char issueFlag, const std::string& januaryLog = "") {
    // The setup file is the bytes of the Setup structure as they lie in memory.
    testkit::WriteFile("TOLLIX.CNF", std::string_view(reinterpret_cast<const char*>(&kDefaultSetup), sizeof(Setup)));
    if (!januaryLog.empty()) testkit::WriteFile("AUTOSIG.JAN", januaryLog);
    LoadUsage(rig.state);
    rig.state.setup.record.issueFlag = issueFlag;
  }
  int Quit() {
    // The qualified name is needed: inside this structure plain Quit would find the member and not
    // the program's function.
    return rig.RunToExit([&] { tollix::Quit(rig.state); });
  }
  // The line the notice showed on row 25 before the key cleared it.
  std::string ErrorRow() const { return rig.state.display.messageLine; }
};

// The lines are out of order on purpose: the last forum comes first, and the two alpha lines share
// a date, so the time of day has to decide between them.
const std::string kThreeLines = LogLine("01-20-1994", "zeta", "38400", "T23:59:59", "-1.5") +
                                LogLine("01-05-1994", "alpha", "2400", "T08:00:00", "12.3") +
                                LogLine("01-05-1994", "alpha", "9600", "T07:00:00", "0.5");

// A lower-case 'y' counts as no. The earlier file must keep its contents, and the location stays
// at 3, the setup save, because 4 is never reached.
TEST(Quit, NoCumulativeFileUnlessTheFlagIsExactlyY) {
  for (char flag : {'N', 'y', ' ', '\0'}) {
    SCOPED_TRACE(static_cast<int>(flag));
    QuitRun run(flag, kThreeLines);
    testkit::WriteFile("TOLLIX.CUM", "an earlier file");
    EXPECT_EQ(run.Quit(), 0);
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), "an earlier file");
    EXPECT_EQ(run.rig.state.errors.programLoc, 3);
    EXPECT_EQ(run.rig.terminal.beeps, 0);
    EXPECT_EQ(run.rig.console.screen.cursorRow, 24);
    EXPECT_EQ(run.rig.console.screen.cursorColumn, 1);
    EXPECT_TRUE(run.rig.console.screen.cursorVisible);
  }
}

TEST(Quit, ThreeRecordsInSortedOrderReplaceAnEarlierFile) {
  QuitRun run('Y', kThreeLines);
  // The earlier file is longer than the new one, so any of its bytes left at the end would show in
  // the size.
  testkit::WriteFile("TOLLIX.CUM", std::string(500, 'j'));
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(run.rig.state.errors.programLoc, 4);
  EXPECT_EQ(run.rig.state.errors.lastFileError, 0);
  const std::string file = testkit::ReadFile("TOLLIX.CUM");
  // Three records of 26 bytes: name 8, date 8, time 6, then speed and minutes as two-byte
  // integers.
  ASSERT_EQ(file.size(), 78u);
  // The records start at index 1, and the file is their memory image from there.
  EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(&run.rig.state.ingest.store.records[1]), 78));
  // The fixed layout, little-endian integers included.
  EXPECT_EQ(file.substr(0, 22), "ALPHA   19940105070000");
  EXPECT_EQ(file.substr(26, 22), "ALPHA   19940105080000");
  EXPECT_EQ(file.substr(52, 22), "ZETA    19940120235959");
  // 9600 is 0x2580, stored low byte first as 80 25. The length is given because the text contains
  // zero bytes, which would otherwise end it early.
  EXPECT_EQ(file.substr(22, 4), std::string("\x80\x25\x05\x00", 4));  // 9600, 5
  // 38400 is 0x9600, which a signed 16-bit field reads as -27136. The minutes are in tenths, so
  // -1.5 is -15, or F1 FF.
  EXPECT_EQ(file.substr(74, 4), std::string("\x00\x96\xF1\xFF", 4));  // 38400 as -27136, -15
}

TEST(Quit, NoRecordsLeaveAnEmptyFileAndBufferTooSmall) {
  // A store sized by the load but holding no records and a store never sized must give the same
  // answer.
  for (bool sized : {true, false}) {
    SCOPED_TRACE(sized);
    QuitRun run('Y');
    if (!sized) run.rig.state.ingest.store = UsageStore{};
    testkit::WriteFile("TOLLIX.CUM", "an earlier file");
    run.rig.terminal.Type(KeyEnter);
    EXPECT_EQ(run.Quit(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file("TOLLIX.CUM"));
    // The error comes after the file was opened for writing, so the earlier contents are gone
    // although no record is written.
    EXPECT_EQ(std::filesystem::file_size("TOLLIX.CUM"), 0u);
    EXPECT_EQ(run.rig.state.errors.programLoc, 4);
    EXPECT_EQ(run.ErrorRow(), ErrorLine(4, file_error::kBufferTooSmall));
    EXPECT_EQ(run.ErrorRow().substr(30, 16), "Buffer too small");
    EXPECT_EQ(run.rig.terminal.beeps, 1);
  }
}

TEST(Quit, FullDiskAfterTheSetupWasSaved) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  QuitRun run('Y', kThreeLines);
  // Writing to /dev/full fails for want of space, which gives a full disk without filling one.
  std::filesystem::create_symlink("/dev/full", "TOLLIX.CUM");
  run.rig.terminal.Type(KeyEnter);
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(run.rig.state.errors.programLoc, 4);  // location 3, the setup save, was passed
  EXPECT_EQ(run.rig.state.errors.lastFileError, file_error::kDiskFull);
  EXPECT_EQ(run.ErrorRow(), ErrorLine(4, file_error::kDiskFull));
  EXPECT_EQ(run.ErrorRow().substr(30, 12), "Disk is full");
  // The link itself must remain, not be replaced by a new file of that name.
  EXPECT_TRUE(std::filesystem::is_symlink("TOLLIX.CUM"));
}

TEST(Quit, CreationRefusedIsLocationFour) {
  QuitRun run('Y', kThreeLines);
  // A directory of that name cannot be opened as a file to write, so the creation itself fails.
  std::filesystem::create_directory("TOLLIX.CUM");
  run.rig.terminal.Type(KeyEnter);
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(run.rig.state.errors.programLoc, 4);
  EXPECT_EQ(run.ErrorRow(), ErrorLine(4, file_error::kAccessDenied));
}

// Writing leaves the records and the flag as they were, and the second file replaces the first:
// appending would give 156 bytes.
TEST(Quit, QuittingTwiceGivesTheSameFile) {
  QuitRun run('Y', kThreeLines);
  EXPECT_EQ(run.Quit(), 0);
  const std::string first = testkit::ReadFile("TOLLIX.CUM");
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), first);
  EXPECT_EQ(first.size(), 78u);
}

TEST(Quit, FailedSetupSaveStopsBeforeTheCumulativeFile) {
  QuitRun run('Y', kThreeLines);
  std::filesystem::remove("TOLLIX.CNF");
  std::filesystem::create_directory("TOLLIX.CNF");
  // The save is tried once on its own to learn which error this system gives, so the test need not
  // assume one.
  SaveSetup(run.rig.state);
  if (run.rig.state.errors.lastFileError == 0) GTEST_SKIP() << "this setup save cannot fail";
  // Copied now, because the save inside Quit reports through the same field.
  const FileError saveError = run.rig.state.errors.lastFileError;
  testkit::WriteFile("TOLLIX.CUM", "an earlier file");
  run.rig.terminal.Type(KeyEnter);
  EXPECT_EQ(run.Quit(), 0);
  EXPECT_EQ(run.rig.state.errors.programLoc, 3);
  EXPECT_EQ(run.ErrorRow(), ErrorLine(3, saveError));
  // The cumulative file is written after the setup save, so a failure there must leave the earlier
  // one as it was.
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), "an earlier file");
}

}  // namespace
}  // namespace tollix
