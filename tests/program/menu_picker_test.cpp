// The list picker on the scripted terminal: layout, paging and the keys that end a choice.
#include "program/menu_picker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

// Drives the list picker through a scripted terminal and checks the key and item number it
// returns, together with the characters and attributes left on the screen. Each test fills the
// items, queues keys, and only then calls Run, because the picker reads its keys from that queue.
// Items count from 1 and fill the page column by column. The paging tests rest on the difference
// between opening a page and moving past its edge, which shifts the view by one column.
constexpr uint8_t kItem = 0x0F;
constexpr uint8_t kHigh = 0x70;

// Pads the number to two digits, so counts up to 99 give items three characters wide (I01, I10)
// and the column positions in the tests hold.
std::vector<std::string> NumberedItems(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back(i < 10 ? "I0" + std::to_string(i) : "I" + std::to_string(i));
  return items;
}

// Set items and queue the keys on rig before Run. Each case uses a new one, so no key or screen
// text carries over.
struct PickerRun {
  testkit::TestRig rig;
  std::vector<std::string> items;
  PickResult result{0, 0};

  PickResult Run(int initial, int rows, int columns, int gap = 1, int top = 5, int left = 10) {
    result = MenuPicker(rig.console, items, initial, static_cast<int>(items.size()),
                        {.rows = rows, .columns = columns, .gap = gap, .top = top, .left = left,
                         .itemAttribute = kItem, .highlightAttribute = kHigh});
    return result;
  }
};

TEST(MenuPicker, DrawsColumnByColumnAndHighlightsTheInitialItem) {
  PickerRun p;
  p.items = NumberedItems(6);
  p.rig.terminal.Type({KeyEnter});
  p.Run(2, 3, 2, 2);
  // Slot s at row 5 + s mod 3, column 10 + (s div 3) * (3 + 2).
  EXPECT_EQ(p.rig.Text(5, 10, 17), "I01  I04");
  EXPECT_EQ(p.rig.Text(6, 10, 17), "I02  I05");
  EXPECT_EQ(p.rig.Text(7, 10, 17), "I03  I06");
  EXPECT_TRUE(p.rig.AttrRun(6, 10, 12, kHigh));
  EXPECT_TRUE(p.rig.AttrRun(5, 10, 12, kItem));
  EXPECT_TRUE(p.rig.AttrRun(7, 15, 17, kItem));
  EXPECT_EQ(p.rig.Attr(6, 13), 0x07) << "the gap is not painted";
  EXPECT_EQ(p.result.key, KeyEnter);
  EXPECT_EQ(p.result.choice, 2);
}

// With six rows in one column, Left and Right move by six and stop at the ends: 1 + 6 is held at
// 6, and 3 - 6 at 1.
TEST(MenuPicker, ArrowMovesInOneColumn) {
  const struct {
    std::vector<KeyCode> keys;
    int choice;
  } cases[] = {
      {{KeyUp}, 1},                          // Up on item 1 does nothing
      {{KeyDown, KeyDown}, 3},
      {{KeyRight}, 6},                       // Right jumps a whole column: to the last item
      {{KeyRight, KeyDown, KeyDown}, 6},     // Down on the last item does nothing
      {{KeyDown, KeyDown, KeyLeft}, 1},      // Left jumps to item 1
      {{KeyRight, KeyUp}, 5},
  };
  for (const auto& c : cases) {
    PickerRun p;
    p.items = NumberedItems(6);
    for (KeyCode key : c.keys) p.rig.terminal.Type(key);
    p.rig.terminal.Type(KeyEnter);
    p.Run(1, 6, 1);
    EXPECT_EQ(p.result.choice, c.choice) << "after " << c.keys.size() << " keys";
    // An empty queue shows that no arrow ended the choice early and that Enter was read last.
    EXPECT_EQ(p.rig.terminal.KeysLeft(), 0u);
    const int row = 5 + c.choice - 1;
    EXPECT_TRUE(p.rig.AttrRun(row, 10, 12, kHigh));
  }
}

TEST(MenuPicker, AnyOtherKeyEndsTheChoiceWithThatKey) {
  const KeyCode keys[] = {KeyEnter, KeyEsc, 'a', '7', KeyF1, KeyHome, KeyPgDn, KeyDel, KeyTab, 255};
  for (KeyCode key : keys) {
    PickerRun p;
    p.items = NumberedItems(6);
    // The Down first shows that the ending key comes back with the item reached, 2, and not with
    // the initial one.
    p.rig.terminal.Type({KeyDown, key});
    p.Run(1, 6, 1);
    EXPECT_EQ(p.result.key, key);
    EXPECT_EQ(p.result.choice, 2);
  }
}

TEST(MenuPicker, EmptySlotsOfTheLastPageArePaintedBlank) {
  PickerRun p;
  p.items = NumberedItems(6);
  // Mark the area so the painting shows.
  p.rig.console.PutText(std::string(20, 'z'), 11, 10, 0x01);
  p.rig.terminal.Type({KeyEnter});
  p.Run(1, 6, 2);  // 12 slots, 6 items
  for (int row = 5; row <= 10; ++row) {
    EXPECT_EQ(p.rig.Text(row, 14, 16), "   ") << row;
    EXPECT_TRUE(p.rig.AttrRun(row, 14, 16, kItem)) << row;
  }
  // Six rows from row 5 end at row 10, so the marks on row 11 must survive.
  EXPECT_EQ(p.rig.Text(11, 10, 12), "zzz") << "nothing is drawn outside the page";
}

TEST(MenuPicker, DownPastThePageMovesOnOneColumn) {
  PickerRun p;
  p.items = NumberedItems(30);
  for (int i = 0; i < 19; ++i) p.rig.terminal.Type(KeyDown);  // to item 20, the last slot of page 1
  p.rig.terminal.Type({KeyDown, KeyEnter});
  p.Run(1, 10, 2);
  EXPECT_EQ(p.result.choice, 21);
  // The twentieth Down shifts the view by ten items, so it starts at item 11 and item 21 heads the
  // second column.
  EXPECT_EQ(p.rig.Text(5, 10, 16), "I11 I21");
  EXPECT_EQ(p.rig.Text(14, 10, 16), "I20 I30");
  EXPECT_TRUE(p.rig.AttrRun(5, 14, 16, kHigh));
  EXPECT_TRUE(p.rig.AttrRun(5, 10, 12, kItem));
}

TEST(MenuPicker, InitialItemOnALaterPageOpensThatPage) {
  PickerRun p;
  p.items = NumberedItems(30);
  p.rig.terminal.Type({KeyEnter});
  // Opening goes by whole pages of 20: item 25 is on the page that starts at 21, in slot 4, which
  // is row 9.
  p.Run(25, 10, 2);
  EXPECT_EQ(p.rig.Text(5, 10, 16), "I21    ");
  EXPECT_EQ(p.rig.Text(9, 10, 12), "I25");
  EXPECT_TRUE(p.rig.AttrRun(9, 10, 12, kHigh));
  EXPECT_EQ(p.rig.Text(14, 10, 12), "I30");
  EXPECT_TRUE(p.rig.AttrRun(5, 14, 16, kItem)) << "slots after item 30 are painted blank";
  EXPECT_EQ(p.result.choice, 25);
}

TEST(MenuPicker, UpAndLeftBeforeThePageMoveBackOneColumn) {
  PickerRun p;
  p.items = NumberedItems(30);
  p.rig.terminal.Type({KeyUp, KeyEnter});
  p.Run(21, 10, 2);
  EXPECT_EQ(p.result.choice, 20);
  EXPECT_EQ(p.rig.Text(5, 10, 16), "I11 I21");
}

TEST(MenuPicker, OneItemWindowStepsAndStopsAtBothEnds) {
  PickerRun p;
  p.items = {"JAN", "FEB", "MAR"};
  // Left and Up do nothing on JAN, Right and Down reach MAR, and the last Down and Right do
  // nothing there.
  p.rig.terminal.Type({KeyLeft, KeyUp, KeyRight, KeyDown, KeyDown, KeyRight, KeyEnter});
  p.Run(1, 1, 1, 1, 6, 58);
  EXPECT_EQ(p.result.choice, 3);
  EXPECT_EQ(p.rig.Text(6, 58, 61), "MAR ");
  EXPECT_TRUE(p.rig.AttrRun(6, 58, 60, kHigh));
}

TEST(MenuPicker, KeysTypedAheadAreTakenInOrder) {
  PickerRun p;
  p.items = NumberedItems(6);
  p.rig.terminal.TypeAhead({KeyDown, KeyDown, 'x'});
  p.Run(1, 6, 1);
  EXPECT_EQ(p.result.key, 'x');
  EXPECT_EQ(p.result.choice, 3);
}

}  // namespace
}  // namespace tollix
