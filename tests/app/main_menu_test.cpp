// The main menu, the month and day windows beside it, and the reports it runs.
#include "app/main_menu.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "app/load_screen.h"
#include "console/colour_set.h"
#include "program/error_path.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

// The shared rig in a directory of its own with a default setup file, since QUIT saves it.
struct MenuRig : testkit::TestRig {
  // Members are set up before this body runs, so the relative name falls in the scratch directory.
  // The file is 62 bytes long: 22 of settings and 40 blanks.
  MenuRig() { testkit::WriteFile("TOLLIX.CNF", "NM 2400 960012.8022.80" + std::string(40, ' ')); }

  testkit::ScratchDirectory directory;

  // Runs the menu until the program ends or the keys run out; true when the program ended.
  bool Run() {
    // Both ways out are exceptions. When the keys run out, the state and the screen stay as they
    // were at the unanswered wait, and the tests look at them there.
    try {
      MainMenu(state);
    } catch (const ProgramExit&) {
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
};

// The Mono set is in force unless a test selects another.
constexpr ColourSet kMono = kMonoColours;

TEST(MainMenu, DrawsPromptArrowsAndItemsAndEscQuits) {
  MenuRig m;
  m.terminal.Type(KeyEsc);
  EXPECT_TRUE(m.Run());
  ASSERT_FALSE(m.terminal.shown.empty());
  // The first screen shown is the menu as drawn, before ESC had any effect.
  const Screen& menu = m.terminal.shown.front();
  EXPECT_EQ(menu.RowText(3).substr(0, 50), "                            Select Option with  \x18\x19");
  // 28 blanks and 20 characters of prompt come first, so the up arrow is in column 49.
  EXPECT_EQ(menu.At(3, 49)->attribute, kMono.emphasis);
  EXPECT_EQ(menu.At(3, 1)->attribute, kMono.normal);
  // The row text counts from 0 and At from 1: index 25 here is the cell At(5, 26) below.
  EXPECT_EQ(menu.RowText(5).substr(25, 29), " By Forums for Year          ");
  EXPECT_EQ(menu.RowText(10).substr(25, 29), " ...........QUIT.............");
  EXPECT_EQ(menu.At(5, 26)->attribute, kMono.menuHighlight) << "item 1 highlighted";
  EXPECT_EQ(menu.At(6, 26)->attribute, kMono.menuItem);
  EXPECT_EQ(m.state.menu.lastKey, KeyEsc);
}

// The program's end shows that QUIT ran, and ENTER as the last key rules out an end by ESC.
TEST(MainMenu, RightJumpsToQuit) {
  MenuRig m;
  m.terminal.Type({KeyRight, KeyEnter});
  EXPECT_TRUE(m.Run());
  EXPECT_EQ(m.state.menu.lastKey, KeyEnter);
}

TEST(MainMenu, LetterOrFunctionKeyRunsTheHighlightedItem) {
  const KeyCode keys[] = {'x', KeyF1, KeyEnter};
  for (KeyCode key : keys) {
    MenuRig m;
    m.terminal.Type({KeyDown, KeyDown, KeyLeft, key});  // Left jumps back to item 1
    EXPECT_FALSE(m.Run());
    EXPECT_EQ(m.state.menu.lastKey, key);
    EXPECT_EQ(m.Text(2), std::string(80, ' ')) << "the yearly report has no label";
    EXPECT_EQ(m.Text(3, 1, 70), m.state.texts.headingLines[heading::kBaudHeading]) << "the report heading is drawn";
    EXPECT_EQ(m.Text(4, 1, 5), "Forum");
    EXPECT_EQ(m.Text(6, 1, 8), "Total...");
    EXPECT_EQ(m.Text(25, 28, 30), "[P]") << "the viewer waits at its print offer";
  }
}

TEST(ChooseMonth, WindowBesideTheItemAndALetterStartsAgain) {
  MenuRig m;
  m.terminal.Type({KeyDown, KeyEnter, KeyDown, KeyDown, 'q'});
  EXPECT_FALSE(m.Run());
  EXPECT_EQ(m.Text(6, 58, 60), "JAN") << "a letter brings the window back to JAN";
  EXPECT_EQ(m.Attr(6, 58), kMono.menuHighlight);
  // Character 25 is the down arrow, the \x19 of the menu's prompt.
  EXPECT_EQ(m.console.screen.At(6, 68)->character, 25);
  EXPECT_EQ(m.Attr(6, 68), kMono.emphasis);
  // Moving through the window picks nothing; the month stays 0 until ENTER.
  EXPECT_EQ(m.state.menu.chosenMonth, 0);
}

TEST(ChooseMonth, DownStopsAtDecAndEnterPicks) {
  MenuRig m;
  m.terminal.Type({KeyDown, KeyEnter});
  // Eleven steps go from JAN to DEC; the other three must leave the window there.
  for (int i = 0; i < 14; ++i) m.terminal.Type(KeyDown);
  m.terminal.Type(KeyEnter);
  EXPECT_FALSE(m.Run());
  EXPECT_EQ(m.state.menu.chosenMonth, 12);
  EXPECT_EQ(m.Text(2, 1, 3), "DEC") << "the one-month report labels row 2";
}

TEST(ChooseMonth, EscGoesBackToTheMenuWithItemOneHighlighted) {
  MenuRig m;
  m.terminal.Type({KeyDown, KeyEnter, KeyEsc});
  EXPECT_FALSE(m.Run());
  EXPECT_EQ(m.state.menu.chosenMonth, 0);
  // The window was opened from item 2, yet ESC puts the highlight back on item 1 and not on the
  // item it came from.
  EXPECT_EQ(m.Attr(5, 26), kMono.menuHighlight);
  EXPECT_EQ(m.Text(6, 58, 60), "   ") << "the menu was drawn again";
}

TEST(ChooseDay, Day31OfFebruaryCanBePicked) {
  MenuRig m;
  m.terminal.Type({KeyDown, KeyDown, KeyEnter, KeyDown, KeyEnter});
  // The window opens on day 1, so 30 steps reach 31. The length of the chosen month does not limit
  // them.
  for (int i = 0; i < 30; ++i) m.terminal.Type(KeyRight);
  m.terminal.Type(KeyEnter);
  EXPECT_FALSE(m.Run());
  EXPECT_EQ(m.state.menu.chosenMonth, 2);
  EXPECT_EQ(m.state.menu.chosenDay, 31);
  // The label pads the day to three places after a blank, which makes two blanks before 31.
  EXPECT_EQ(m.Text(2, 1, 7), "FEB  31");
}

TEST(ChooseDay, WindowAtColumn63AndEscGoesBack) {
  MenuRig m;
  // The two ENTERs open the month window and pick JAN. The first Down shows 02, 'z' goes back to
  // 01 and the last Down gives 02 again; without the restart it would be 03.
  m.terminal.Type({KeyDown, KeyDown, KeyEnter, KeyEnter, KeyDown, 'z', KeyDown});
  EXPECT_FALSE(m.Run());
  EXPECT_EQ(m.Text(7, 58, 64), "JAN  02") << "a letter in the day window starts the day again";
  EXPECT_EQ(m.Attr(7, 63), kMono.menuHighlight);

  MenuRig back;
  back.terminal.Type({KeyDown, KeyDown, KeyEnter, KeyEnter, KeyEsc});
  EXPECT_FALSE(back.Run());
  EXPECT_EQ(back.state.menu.chosenDay, 0);
  // ESC in the day window leads to the menu, not back to the month window, where item 3 would be
  // highlighted.
  EXPECT_EQ(back.Attr(5, 26), kMono.menuHighlight);
}

TEST(MainMenu, MonthsReportShowsTheMonthHeadingThenPutsTheForumHeadingBack) {
  MenuRig m;
  m.terminal.Type({KeyDown, KeyDown, KeyDown, KeyEnter});
  // Leave the report and the menu whichever key each waits for.
  for (int i = 0; i < 4; ++i) m.terminal.Type(KeyEsc);
  EXPECT_TRUE(m.Run());
  bool sawMonthHeading = false;
  for (const Screen& screen : m.terminal.shown) {
    if (screen.RowText(4).substr(0, 5) == "Month") sawMonthHeading = true;
  }
  EXPECT_TRUE(sawMonthHeading);

  // The next forum report says "Forum" over its first column again.
  MenuRig next;
  next.terminal.Type({KeyDown, KeyDown, KeyDown, KeyEnter, KeyEsc, KeyEnter});
  EXPECT_FALSE(next.Run());
  EXPECT_EQ(next.Text(4, 1, 5), "Forum");
}

// "Gathering Data......" is drawn while the report is built, below the cleared menu; the viewer
// then draws the report's whole screen over it.
TEST(MainMenu, TheReportScreenLeavesNothingOfTheMenu) {
  MenuRig m;
  m.terminal.Type({KeyDown, KeyDown, KeyDown, KeyEnter});
  EXPECT_FALSE(m.Run());
  EXPECT_EQ(m.Text(4, 1, 5), "Month");
  for (int row = 7; row <= 24; ++row) {
    EXPECT_EQ(m.Text(row), std::string(80, ' ')) << "row " << row;
    EXPECT_TRUE(m.AttrRun(row, 1, 80, kMono.normal)) << "row " << row;
  }
  for (const Screen& screen : m.terminal.shown) {
    EXPECT_EQ(screen.RowText(15).find("Gathering"), std::string::npos) << "no screen is shown while it is built";
  }
}

// A report prices its records once it is built: their negative minutes are 0 in the store from
// then on, and TOLLIX.CUM at QUIT has the 0; records no report took keep theirs.
TEST(MainMenu, AReportLeavesItsRecordsNegativeMinutesAsZero) {
  MenuRig m;
  testkit::WriteFile("AUTOSIG.JAN", "01-05-1994,2400,T08:00:00,0,-1.5,ALPHA\r\n");
  testkit::WriteFile("AUTOSIG.MAR", "03-05-1994,2400,T08:00:00,0,-2.5,ALPHA\r\n03-06-1994,2400,T08:00:00,0,3.0,ALPHA\r\n");
  LoadUsage(m.state);
  m.state.setup.record.issueFlag = 'Y';
  // The one-month report of March, back to the menu, QUIT.
  m.terminal.Type({KeyDown, KeyEnter, KeyDown, KeyDown, KeyEnter, KeyEnter, KeyEsc});
  EXPECT_TRUE(m.Run());
  const std::string file = testkit::ReadFile("TOLLIX.CUM");
  ASSERT_EQ(file.size(), 3 * sizeof(UsageRecord));
  const auto minutes = [&](size_t record) {
    UsageRecord r;
    std::memcpy(&r, file.data() + record * sizeof r, sizeof r);
    return r.minutes.Get();
  };
  EXPECT_EQ(minutes(0), -15) << "January's record was priced by no report";
  EXPECT_EQ(minutes(1), 0) << "March's negative minutes";
  EXPECT_EQ(minutes(2), 30);
}

}  // namespace
}  // namespace tollix
