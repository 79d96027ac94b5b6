// Colour sets, the status line on row 1 and the notice prompt on row 25.
#include "program/status_notice.h"

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

// Checks the display helpers by the bytes and text they leave in the display state and on the
// screen. Choosing a colour set fills the attributes that the later drawing uses, so the status
// line test chooses one first. The status line is drawn from texts held in the same state, and the
// notice shows the message line until a new key arrives.
TEST(SelectColourSet, AttributeBytesOfBothSets) {
  testkit::TestRig rig;
  SelectColourSet(rig.state.display, DisplayMode::Color);
  EXPECT_EQ(rig.state.display.colours, (ColourSet{0x13, 0x1B, 0x30, 0x40, 0x03, 0x30}));
  rig.state.display.messageLine = "changed";
  SelectColourSet(rig.state.display, DisplayMode::Mono);
  EXPECT_EQ(rig.state.display.colours, (ColourSet{0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x70}));
  // Choosing a set also blanks the message line to its full 54 columns, so the text put there just
  // before is gone.
  EXPECT_EQ(rig.state.display.messageLine, std::string(54, ' '));
}

TEST(DrawStatusLine, TemplateTitleAndStatusTexts) {
  testkit::TestRig rig;
  SelectColourSet(rig.state.display, DisplayMode::Color);
  rig.console.PutText("old", 12, 1, 0x07);
  rig.state.display.limitText = "12603";
  DrawStatusLine(rig.state);
  const std::string row = rig.Text(1);
  EXPECT_EQ(row.substr(0, 7), "# Recs=");
  EXPECT_EQ(row.substr(68, 11), "Limit=12603");
  EXPECT_EQ(row.substr(32, 14), " TOLLIX v 1.0 ");
  // substr counts from 0, so this is columns 8 to 12, where the count appears once countText is
  // set.
  EXPECT_EQ(row.substr(7, 5), "     ") << "no count before the first record";
  EXPECT_TRUE(rig.AttrRun(1, 1, 32, 0x13));
  EXPECT_TRUE(rig.AttrRun(1, 33, 46, 0x30));
  EXPECT_TRUE(rig.AttrRun(1, 75, 79, 0x1B));
  EXPECT_EQ(rig.Text(12), std::string(80, ' ')) << "the rest of the screen is cleared";
  EXPECT_TRUE(rig.AttrRun(12, 1, 80, 0x13));

  rig.state.display.countText = "    7";
  DrawStatusLine(rig.state);
  EXPECT_EQ(rig.Text(1, 8, 12), "    7");
  EXPECT_TRUE(rig.AttrRun(1, 8, 12, 0x1B));
}

TEST(ShowNotice, MessageLengthsAndTheKeyThatEndsIt) {
  const struct {
    std::string message;
    std::string shown;
  } cases[] = {
      {std::string(60, 'm'), std::string(54, 'm')},
      {"ten chars!", "ten chars!" + std::string(44, ' ')},
  };
  for (const auto& c : cases) {
    testkit::TestRig rig;
    SetMessageLine(rig.state.display, c.message);
    // The notice drops these two waiting keys, and the F1 queued after them ends it.
    rig.terminal.TypeAhead({'a', 'b'});
    rig.terminal.Type(KeyF1);
    rig.console.PutText("row 25 before", 25, 1, 0x07);
    ShowNotice(rig.state);
    // Row 25 is blank again when ShowNotice returns, so the notice itself must be read from
    // lastShown.
    EXPECT_EQ(rig.terminal.lastShown.RowText(25).substr(0, 54), c.shown);
    EXPECT_EQ(rig.terminal.lastShown.RowText(25).substr(54, 25), " [ENTER]  to Continue ...");
    for (int column = 1; column <= 54; ++column) EXPECT_EQ(rig.terminal.lastShown.At(25, column)->attribute, 0x0F);
    EXPECT_EQ(rig.terminal.discarded, 2) << "keys typed before the notice do not end it";
    EXPECT_EQ(rig.terminal.beeps, 1);
    // The row is cleared, not restored: the text put there before the notice does not come back.
    EXPECT_EQ(rig.Text(25), std::string(80, ' '));
    EXPECT_TRUE(rig.AttrRun(25, 1, 80, 0x07));
  }
}

}  // namespace
}  // namespace tollix
