// Error messages, the error line on row 25, and the way the program ends.
#include "program/error_path.h"

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

// Codes without an entry, below, between or above those in the table, give "Undefined error", up
// to the largest 16-bit value.
TEST(ErrorMessage, TableAndUndefinedCodes) {
  const struct {
    uint16_t code;
    const char* message;
  } cases[] = {
      {7, "Out of memory"},         {52, "Bad file number"},   {53, "File not found"},
      {61, "Disk is full"},         {62, "Input past end"},    {67, "Directory is full"},
      {75, "Access denied"},        {83, "Buffer too small"},  {84, "Current directory renamed"},
      {87, "Read-only conflict"},   {100, "Insufficient number of elements"},
      {0, "Undefined error"},       {127, "Undefined error"},  {1, "Undefined error"},
      {65535, "Undefined error"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorMessage(c.code), c.message) << c.code;
}

// The line has a fixed width: 14 columns of label, 2 for the location, 14 for the second label and
// 24 for the message make 54. "Input past end" has 14 characters and gets 10 blanks.
TEST(ErrorLine, ColumnsOfAOneDigitLocation) {
  const std::string line = ErrorLine(1, 62);
  // Has to stop the test on a mismatch, since substr throws when its start lies past the end.
  ASSERT_EQ(line.size(), 54u);
  EXPECT_EQ(line.substr(0, 14), " [Program Loc ");
  EXPECT_EQ(line.substr(14, 2), " 1");
  EXPECT_EQ(line.substr(16, 14), "]  DOS error: ");
  EXPECT_EQ(line.substr(30), "Input past end          ");
  // A message longer than 24 characters is cut after its 24th.
  EXPECT_EQ(ErrorLine(4, 84).substr(30), "Current directory rename");
  EXPECT_EQ(ErrorLine(4, 100).substr(30), "Insufficient number of e");
}

// Enters through CheckFileError, which stores the location and, as the last file error is not 0,
// goes on to the notice and the exit.
TEST(ReportErrorAndExit, ShowsTheLineWaitsForAnyKeyAndEnds) {
  const KeyCode keys[] = {KeyEnter, KeyEsc, KeyUp, 'q'};
  for (KeyCode key : keys) {
    testkit::TestRig rig;
    rig.console.PutText("last screen", 10, 5, 0x07);
    rig.state.errors.lastFileError = 61;
    rig.terminal.TypeAhead({'x'});  // typed before the notice: discarded, does not end it
    rig.terminal.Type(key);
    const int status = rig.RunToExit([&] { CheckFileError(rig.state, 4); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rig.state.errors.programLoc, 4);
    EXPECT_EQ(rig.terminal.discarded, 1);
    EXPECT_EQ(rig.terminal.beeps, 1);
    // With the earlier key discarded, exactly the one typed key is used up.
    EXPECT_EQ(rig.terminal.KeysLeft(), 0u);
    // After the key: row 25 cleared, the rest unchanged, cursor at row 24 column 1 and visible.
    EXPECT_EQ(rig.Text(25), std::string(80, ' '));
    // The text has 11 characters from column 5, so it ends in column 15.
    EXPECT_EQ(rig.Text(10, 5, 15), "last screen");
    EXPECT_EQ(rig.console.screen.cursorRow, 24);
    EXPECT_EQ(rig.console.screen.cursorColumn, 1);
    EXPECT_TRUE(rig.console.screen.cursorVisible);
  }
}

// Calls ReportErrorAndExit directly, so the location that CheckFileError would store is set by
// hand.
TEST(ReportErrorAndExit, TheNoticeRow) {
  testkit::TestRig rig;
  ProgramState& state = rig.state;
  testkit::RecordingTerminal& terminal = rig.terminal;
  SelectColourSet(state.display, DisplayMode::Color);
  state.errors.lastFileError = 62;
  state.errors.programLoc = 1;
  terminal.Type(KeyEnter);
  // The program ends by throwing ProgramExit, which lets the test go on and inspect what was
  // shown.
  EXPECT_THROW(ReportErrorAndExit(state), ProgramExit);
  ASSERT_FALSE(terminal.shown.empty());
  // The first screen shown holds the notice; by the end row 25 has been cleared again.
  const Screen& notice = terminal.shown.front();
  const std::string row = notice.RowText(25);
  EXPECT_EQ(row.substr(0, 54), ErrorLine(1, 62));
  EXPECT_EQ(row.substr(54, 9), " [ENTER] ");
  EXPECT_EQ(row.substr(63, 16), " to Continue ...");
  // Columns count from 1 and substr from 0, so columns 1 to 54 are the error line, 55 to 63 the
  // key and 64 to 79 the rest.
  for (int column = 1; column <= 54; ++column) EXPECT_EQ(notice.At(25, column)->attribute, 0x40);
  for (int column = 55; column <= 63; ++column) EXPECT_EQ(notice.At(25, column)->attribute, 0x30);
  for (int column = 64; column <= 79; ++column) EXPECT_EQ(notice.At(25, column)->attribute, 0x1B);
}

// The location is stored even when there is no error, and the call returns without a beep.
TEST(CheckFileError, PassesWhenTheLastOperationSucceeded) {
  testkit::TestRig rig;
  rig.state.errors.lastFileError = 0;
  CheckFileError(rig.state, 2);
  EXPECT_EQ(rig.state.errors.programLoc, 2);
  EXPECT_EQ(rig.terminal.beeps, 0);
}

TEST(ExitProgram, LeavesTheScreenAndPutsTheCursorAtRow24) {
  testkit::TestRig rig;
  rig.console.HideCursor();
  rig.console.PutText("kept", 1, 1, 0x70);
  // Caught by hand because the status inside the exception is checked too.
  try {
    ExitProgram(rig.state);
    FAIL() << "ExitProgram returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  // Reads the last screen the terminal was given, so the final cursor position must really have
  // been shown, not just set in the console.
  EXPECT_EQ(rig.terminal.lastShown.RowText(1).substr(0, 4), "kept");
  EXPECT_EQ(rig.terminal.lastShown.cursorRow, 24);
  EXPECT_EQ(rig.terminal.lastShown.cursorColumn, 1);
  EXPECT_TRUE(rig.terminal.lastShown.cursorVisible);
}

}  // namespace
}  // namespace tollix
