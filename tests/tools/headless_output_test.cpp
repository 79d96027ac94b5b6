// What the headless driver prints: the screen text, its attribute runs, and a report's sums.
#include "tools/headless_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "console/console.h"
#include "console/scripted_terminal.h"
#include "app/startup.h"
#include "support/test_rig.h"
#include "tools/log_generator.h"

namespace tollix::tools {
namespace {

// Checks the printed forms of a screen and of a report's sums, line by line. The screens are
// painted straight onto a console, while the sums come from a whole program run over generated
// logs. The text is split at its newlines first: an empty line in the middle stays a line, and a
// newline at the very end adds none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HeadlessOutput, ShowsEachCellByItsGlyphInTwentyFiveRows) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.ClearBox(1, 1, 25, 80, 0x07);
  console.PutText("Select\x18\x19", 3, 1, 0x07);
  // The hex escape stops at x, so this is two cells, in columns 79 and 80.
  console.PutText("\xB3x", 4, 79, 0x70);

  const std::vector<std::string> full = Lines(ScreenText(console.screen, false));
  ASSERT_EQ(full.size(), 25u);
  // Eight cells are taken, so 72 blanks fill the row to 80; counting bytes would go wrong, as each
  // arrow is three bytes of UTF-8.
  EXPECT_EQ(full[2], "Select\u2191\u2193" + std::string(72, ' '));
  EXPECT_EQ(full[3], std::string(78, ' ') + "\u2502x");
  EXPECT_EQ(full[0], std::string(80, ' '));

  const std::vector<std::string> trimmed = Lines(ScreenText(console.screen, true));
  // Trimming shortens rows but drops none, not even blank ones.
  ASSERT_EQ(trimmed.size(), 25u);
  EXPECT_EQ(trimmed[2], "Select\u2191\u2193");
  EXPECT_EQ(trimmed[0], "");
}

TEST(HeadlessOutput, AttributesComeAsRunsPerRowWithTheCursorLast) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.ClearBox(1, 1, 25, 80, 0x07);
  console.PutText("TITLE", 1, 33, 0x70);
  console.PutText("x", 2, 80, 0x1B);
  console.SetCursor(24, 1);
  console.HideCursor();
  const std::vector<std::string> lines = Lines(ScreenAttributes(console.screen));
  ASSERT_EQ(lines.size(), 26u);
  // TITLE is five cells from column 33, so its run ends at 37.
  EXPECT_EQ(lines[0], "row  1: 1-32=07 33-37=70 38-80=07");
  EXPECT_EQ(lines[1], "row  2: 1-79=07 80-80=1B");
  EXPECT_EQ(lines[24], "row 25: 1-80=07");
  EXPECT_EQ(lines[25], "cursor 24,1 hidden");
}

// The sums of the yearly forum report after a whole run, as the side-by-side check reads them.
TEST(HeadlessOutput, ReportTotalsListTheForumLinesInTableOrderThenTheTotals) {
  testkit::TestRig rig;
  testkit::ScratchDirectory scratch;
  std::string error;
  ASSERT_TRUE(WriteLogs({.records = 80, .forums = 5, .seed = 11}, scratch.path(), error)) << error;
  rig.terminal.Type({KeyEnter, KeyEsc, KeyEsc});
  EXPECT_EQ(rig.RunToExit([&] { RunProgram(rig.state); }), 0);

  const std::vector<std::string> lines = Lines(ReportTotals(rig.state));
  ASSERT_EQ(lines.size(), 7u);  // CatchAll, five forums, the totals line
  EXPECT_EQ(lines[0], "CatchAll|0|0|0|0|0|0");
  EXPECT_EQ(lines[6].substr(0, 9), "Total...|");
  std::string previous;
  int64_t minutes = 0;
  for (size_t k = 1; k <= 5; ++k) {
    const std::string name = lines[k].substr(0, 8);
    // Strictly less, so a forum listed twice fails too.
    EXPECT_LT(previous, name);
    previous = name;
    // The inner rfind finds the last bar and the outer one the bar before it. The number between
    // them is the fifth of the six, and stoll stops at the last bar.
    minutes += std::stoll(lines[k].substr(lines[k].rfind('|', lines[k].rfind('|') - 1) + 1));
  }
  const std::string& total = lines[6];
  EXPECT_EQ(std::stoll(total.substr(total.rfind('|', total.rfind('|') - 1) + 1)), minutes);
}

}  // namespace
}  // namespace tollix::tools
