// The cell screen and the console operations over the scripted terminal, cell by cell.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/scripted_terminal.h"

namespace tollix {
namespace {

// The terminal is declared before the console because members are built in that order and the
// console is constructed from it. Each test makes its own rig and so starts with a blank screen
// and an empty key script.
struct ConsoleRig {
  ScriptedTerminal terminal;
  Console console{terminal};

  // Rows and columns count from 1. The pointer is not checked, so the position must lie on the
  // screen; Screen::At gives nullptr elsewhere.
  const Cell& At(int row, int column) const { return *console.screen.At(row, column); }
  // Every cell but the listed ones still holds the blank the screen starts with.
  void ExpectUntouchedBut(std::initializer_list<std::pair<int, int>> written) const {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        bool listed = false;
        // The list is searched again for each cell, which is cheap at this size. An empty list
        // means that the whole screen must still be blank.
        for (const auto& [r, c] : written) listed = listed || (r == row && c == column);
        if (!listed) {
          EXPECT_EQ(At(row, column), Cell{}) << "row " << row << " column " << column;
        }
      }
    }
  }
};

// Positions start at 1, so 0 is outside just as 26 and 81 are. Cell 25,80 is the last element of
// the cell array.
TEST(Screen, PositionsOutsideTheScreenHaveNoCell) {
  Screen screen;
  for (auto [row, column] : {std::pair{0, 1}, {1, 0}, {26, 1}, {1, 81}, {-3, 5}}) {
    EXPECT_EQ(screen.At(row, column), nullptr) << row << "," << column;
  }
  EXPECT_EQ(screen.At(25, 80), &screen.cells.back());
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
}

TEST(PutText, WritesCellsInTheAttributeWithoutMovingTheCursor) {
  ConsoleRig rig;
  // A position away from both the start of the screen and the text, so that any movement by
  // PutText would show.
  rig.console.SetCursor(7, 9);
  rig.console.PutText("ab", 3, 10, 0x1B);
  EXPECT_EQ(rig.At(3, 10), (Cell{'a', 0x1B}));
  EXPECT_EQ(rig.At(3, 11), (Cell{'b', 0x1B}));
  rig.ExpectUntouchedBut({{3, 10}, {3, 11}});
  EXPECT_EQ(rig.console.screen.cursorRow, 7);
  EXPECT_EQ(rig.console.screen.cursorColumn, 9);
}

// Columns 78 to 80 take abc, and def goes on at row 5, column 1, in the same attribute. RowText
// counts from 0, which is why column 78 is found at offset 77.
TEST(PutText, RunsOnAtColumnOneOfTheNextRow) {
  ConsoleRig rig;
  rig.console.PutText("abcdef", 4, 78, 0x70);
  EXPECT_EQ(rig.console.screen.RowText(4).substr(77), "abc");
  EXPECT_EQ(rig.console.screen.RowText(5).substr(0, 3), "def");
  for (auto [row, column] : {std::pair{4, 78}, {4, 80}, {5, 1}, {5, 3}}) EXPECT_EQ(rig.At(row, column).attribute, 0x70);
  rig.ExpectUntouchedBut({{4, 78}, {4, 79}, {4, 80}, {5, 1}, {5, 2}, {5, 3}});
}

// Only two cells are left from column 79, so x and y are written and the other five characters are
// dropped. The check of the remaining cells also proves that they do not wrap round to row 1.
TEST(PutText, NothingAfterRow25Column80) {
  ConsoleRig rig;
  rig.console.PutText("xyz0123", 25, 79, 0x0F);
  EXPECT_EQ(rig.At(25, 79), (Cell{'x', 0x0F}));
  EXPECT_EQ(rig.At(25, 80), (Cell{'y', 0x0F}));
  rig.ExpectUntouchedBut({{25, 79}, {25, 80}});
}

// No byte acts as a control code or ends the text, not even zero. The stored character is
// unsigned, so 0xB3 compares as 179 and not as a negative number.
TEST(PutText, KeepsEveryByteOfTheCodePage) {
  ConsoleRig rig;
  const std::string text{'\0', '\x18', '\x19', '\x7F', '\xB3', '\xFF'};
  rig.console.PutText(text, 2, 1, 0x07);
  const uint8_t expected[] = {0x00, 0x18, 0x19, 0x7F, 0xB3, 0xFF};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rig.At(2, 1 + i).character, expected[i]) << i;
}

TEST(PutText, EmptyTextChangesNothing) {
  ConsoleRig rig;
  // A new screen counts as changed. Showing it first clears the flag, so that the check below sees
  // only what PutText does.
  rig.console.Show();
  rig.console.PutText("", 5, 5, 0x70);
  EXPECT_FALSE(rig.console.screen.changed);
  rig.ExpectUntouchedBut({});
}

TEST(ClearBox, BlanksTheRectangleOnly) {
  ConsoleRig rig;
  // The screen is filled with # so that cells blanked by ClearBox stand out from those it left
  // alone.
  for (int row = 1; row <= kScreenRows; ++row) rig.console.PutText(std::string(80, '#'), row, 1, 0x07);
  rig.console.ClearBox(2, 3, 4, 6, 0x13);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Both corners belong to the box: rows 2 to 4 and columns 3 to 6 make twelve cells.
      const bool inside = row >= 2 && row <= 4 && column >= 3 && column <= 6;
      EXPECT_EQ(rig.At(row, column), inside ? (Cell{' ', 0x13}) : (Cell{'#', 0x07}))
          << "row " << row << " column " << column;
    }
  }
}

TEST(ClearBox, TheWholeScreenAndEdgesPastIt) {
  ConsoleRig rig;
  rig.console.ClearBox(1, 1, 25, 80, 0x1B);
  EXPECT_EQ(rig.At(1, 1), (Cell{' ', 0x1B}));
  EXPECT_EQ(rig.At(25, 80), (Cell{' ', 0x1B}));
  // Of this box only rows 24 and 25 in columns 79 and 80 exist. Column 78 keeps the attribute of
  // the first call, which shows that cutting the box does not shift it.
  rig.console.ClearBox(24, 79, 30, 90, 0x40);  // cut at the screen's edge
  EXPECT_EQ(rig.At(25, 80), (Cell{' ', 0x40}));
  EXPECT_EQ(rig.At(24, 78), (Cell{' ', 0x1B}));
}

TEST(Cursor, PlacedShownAndHidden) {
  ConsoleRig rig;
  EXPECT_TRUE(rig.console.screen.cursorVisible) << "visible when the program starts";
  rig.console.SetCursor(24, 1);
  rig.console.HideCursor();
  EXPECT_FALSE(rig.console.screen.cursorVisible);
  EXPECT_EQ(rig.console.screen.cursorRow, 24);
  rig.console.ShowCursor();
  EXPECT_TRUE(rig.console.screen.cursorVisible);
  EXPECT_EQ(rig.console.screen.cursorColumn, 1) << "showing keeps the position";
}

// TypeAhead queues keys that are already waiting, while Type scripts keys that arrive only once a
// read waits for them. WaitKey throws away the first kind, shows the screen, then takes c; d had
// not been typed at that moment and is left for the next read.
TEST(Keys, WaitKeyDiscardsTypedAheadKeysAndShowsTheScreenFirst) {
  ConsoleRig rig;
  rig.terminal.TypeAhead({'a', KeyEsc});
  rig.terminal.Type({'c', 'd'});
  rig.console.PutText("shown", 1, 1, 0x07);
  EXPECT_EQ(rig.console.WaitKey(), 'c');
  EXPECT_EQ(rig.terminal.discarded, 2);
  EXPECT_EQ(rig.terminal.lastShown.RowText(1).substr(0, 5), "shown");
  EXPECT_EQ(rig.console.ReadKey(), 'd');
}

// ReadKey takes waiting keys first and discards nothing, then goes on to the scripted ones.
TEST(Keys, ReadKeyKeepsTypedAheadKeysInOrder) {
  ConsoleRig rig;
  rig.terminal.TypeAhead({KeyDown, KeyEnter});
  rig.terminal.Type(KeyF1);
  EXPECT_EQ(rig.console.ReadKey(), KeyDown);
  EXPECT_EQ(rig.console.ReadKey(), KeyEnter);
  EXPECT_EQ(rig.console.ReadKey(), KeyF1);
  EXPECT_EQ(rig.terminal.discarded, 0);
}

// Polling sees typed-ahead keys only. The scripted x stays in place through four polls until
// ReadKey waits for it.
TEST(Keys, KeyIfReadyReturnsZeroAtOnceWhenNoKeyWaits) {
  ConsoleRig rig;
  EXPECT_EQ(rig.console.KeyIfReady(), KeyNone);
  rig.terminal.Type('x');  // not typed yet: only a waiting read sees it
  EXPECT_EQ(rig.console.KeyIfReady(), KeyNone);
  rig.terminal.TypeAhead({'y'});
  EXPECT_EQ(rig.console.KeyIfReady(), 'y');
  EXPECT_EQ(rig.console.KeyIfReady(), KeyNone);
  EXPECT_EQ(rig.console.ReadKey(), 'x');
}

// A wait without any key left would block a real terminal for good, so the scripted one throws
// KeysExhausted. For WaitKey a typed-ahead key does not help, because it is discarded before the
// wait.
TEST(Keys, TheScriptRunningOutFailsInsteadOfHanging) {
  {
    ConsoleRig rig;
    EXPECT_THROW(rig.console.ReadKey(), KeysExhausted);
  }
  {
    ConsoleRig rig;
    rig.terminal.TypeAhead({'a'});
    EXPECT_THROW(rig.console.WaitKey(), KeysExhausted) << "the typed-ahead key was discarded";
  }
  {
    ConsoleRig rig;
    rig.terminal.Type({'a'});
    EXPECT_EQ(rig.console.ReadKey(), 'a');
    EXPECT_EQ(rig.terminal.KeysLeft(), 0u);
    EXPECT_THROW(rig.console.WaitKey(), KeysExhausted);
    EXPECT_EQ(rig.console.KeyIfReady(), KeyNone) << "polling never throws";
  }
}

TEST(Keys, BeepReachesTheTerminal) {
  ConsoleRig rig;
  rig.console.Beep();
  rig.console.Beep();
  EXPECT_EQ(rig.terminal.beeps, 2);
}

// The first Show presents because a new screen counts as changed, the second finds nothing new.
// After PutText even a poll, which does not wait, presents the screen before it returns its key.
TEST(Show, PresentsOnlyAChangedScreen) {
  ConsoleRig rig;
  rig.console.Show();
  EXPECT_EQ(rig.terminal.presents, 1);
  rig.console.Show();
  EXPECT_EQ(rig.terminal.presents, 1);
  rig.console.PutText("a", 1, 1, 0x07);
  rig.terminal.TypeAhead({'k'});
  EXPECT_EQ(rig.console.KeyIfReady(), 'k');
  EXPECT_EQ(rig.terminal.presents, 2) << "a key read shows the screen first";
  EXPECT_EQ(rig.terminal.lastShown.At(1, 1)->character, 'a');
}

TEST(ShowIfDue, ShowsAChangedScreenEvery256thCall) {
  ConsoleRig rig;
  rig.console.PutText("progress", 10, 1, 0x07);
  // Makes 255 calls, one short of the call that looks at the clock.
  for (int call = 1; call < 256; ++call) rig.console.ShowIfDue();
  EXPECT_EQ(rig.terminal.presents, 0) << "the clock is read only every 256th call";
  rig.console.ShowIfDue();
  EXPECT_EQ(rig.terminal.presents, 1) << "never shown before, so it is due";
  EXPECT_EQ(rig.terminal.lastShown.RowText(10).substr(0, 8), "progress");

  // Another 256 calls come round to the check again, but no cell was written since the last
  // present.
  for (int call = 0; call < 256; ++call) rig.console.ShowIfDue();
  EXPECT_EQ(rig.terminal.presents, 1) << "nothing changed";
}

}  // namespace
}  // namespace tollix
