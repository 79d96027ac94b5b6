// How PC attribute bytes look on terminals of 16, 8 and no colours, and the screen left behind
// at exit.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "console/colour_set.h"
#include "console/cp437.h"
#include "console/console.h"
#include "console/cell_look.h"
#include "console/exit_image.h"
#include "console/scripted_terminal.h"

namespace tollix {
namespace {

// Fills CellLook by position, so the parameters must stay in the order of its members. The three
// flags default to off, and a colour of -1 stands for no colour at all.
CellLook Look(int fg, int bg, bool bold = false, bool blink = false, bool reverse = false) {
  return CellLook{fg, bg, bold, blink, reverse};
}

// PC attributes hold blue in bit 0 and red in bit 2, while terminal colours have them the other
// way round; green and the bright bit stay put. 0x1B has foreground 0xB, which is 8+3 and becomes
// 8+6 = 14, and background 1, which becomes 4. Bit 7 is blink, not a bright background, so 0x8F
// keeps background 0.
TEST(LookOf, SixteenColours) {
  const struct {
    uint8_t attribute;
    CellLook look;
  } cases[] = {
      {0x07, Look(7, 0)},   // light grey on black
      {0x0F, Look(15, 0)},  // white
      {0x70, Look(0, 7)},   // the inverse of the Mono set
      {0x01, Look(4, 0)},   // PC blue is terminal colour 4
      {0x04, Look(1, 0)},   // PC red is terminal colour 1
      {0x13, Look(6, 4)},   // cyan on blue
      {0x1B, Look(14, 4)},  // light cyan on blue
      {0x40, Look(0, 1)},   // black on red
      {0x0E, Look(11, 0)},  // yellow: bright brown
      {0x06, Look(3, 0)},   // brown
      {0x02, Look(2, 0)},   // green stays where it is
      {0x05, Look(5, 0)},   // magenta too
      {0x09, Look(12, 0)},  // light blue
      {0x0C, Look(9, 0)},   // light red
      {0x8F, Look(15, 0, false, true)},
      {0xF0, Look(0, 7, false, true)},
  };
  for (const auto& c : cases) {
    // The cast makes the stream print a number; a uint8_t would be written as a character.
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute));
    EXPECT_EQ(LookOf(c.attribute, ColourDepth::Sixteen), c.look);
  }
}

// With eight colours the bright bit turns into bold and the foreground keeps its low three bits.
// 0x9E splits into blink, background 1 and foreground 0xE: the background becomes 4, the
// foreground 6 becomes 3, and bold carries the remaining 8.
TEST(LookOf, EightColoursShowBrightForegroundsInBold) {
  const struct {
    uint8_t attribute;
    CellLook look;
  } cases[] = {
      {0x07, Look(7, 0)},           {0x0F, Look(7, 0, true)},          {0x1B, Look(6, 4, true)},
      {0x13, Look(6, 4)},           {0x08, Look(0, 0, true)},          {0x0C, Look(1, 0, true)},
      {0x9E, Look(3, 4, true, true)}, {0x70, Look(0, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute));
    EXPECT_EQ(LookOf(c.attribute, ColourDepth::Eight), c.look);
  }
}

// Without colours both numbers are -1 and only bold, blink and reverse tell cells apart. The rows
// that expect reverse have a black foreground on another background; a coloured background alone,
// as in 0x13, does not reverse.
TEST(LookOf, NoColourKeepsBothSetsReadable) {
  const struct {
    uint8_t attribute;
    CellLook look;
  } cases[] = {
      {0x07, Look(-1, -1)},                      // Mono normal
      {0x0F, Look(-1, -1, true)},                // Mono emphasis, alert, menu item
      {0x70, Look(-1, -1, false, false, true)},  // Mono inverse and highlight
      {0x13, Look(-1, -1)},                      // Color normal: cyan on blue
      {0x1B, Look(-1, -1, true)},                // Color emphasis
      {0x30, Look(-1, -1, false, false, true)},  // Color inverse: black on cyan
      {0x40, Look(-1, -1, false, false, true)},  // Color alert: black on red
      {0x03, Look(-1, -1)},                      // Color menu item
      {0xF0, Look(-1, -1, false, true, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attribute));
    EXPECT_EQ(LookOf(c.attribute, ColourDepth::None), c.look);
  }
}

// Text in these pairs of attributes would be indistinguishable if their looks fell together.
// ColourDepth::None is the tightest case, because there only the flags can differ.
TEST(LookOf, TheSetsInverseDiffersFromTheirNormalAtEveryDepth) {
  for (const ColourSet& set : {kMonoColours, kColorColours}) {
    for (ColourDepth depth : {ColourDepth::Sixteen, ColourDepth::Eight, ColourDepth::None}) {
      EXPECT_NE(LookOf(set.normal, depth), LookOf(set.inverse, depth));
      EXPECT_NE(LookOf(set.normal, depth), LookOf(set.emphasis, depth));
      EXPECT_NE(LookOf(set.menuItem, depth), LookOf(set.menuHighlight, depth));
    }
  }
}

TEST(PlainScreenBytes, DrawsEveryCellFromTheTopLeftAndEndsAtRow24) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.PutText("# Recs=", 1, 1, 0x07);
  console.PutText(" TOLLIX ", 1, 33, 0x70);
  // The braces make a string of two bytes, codes 24 and 25, the up and down arrows. Parentheses
  // would give 24 copies of byte 25.
  console.PutText(std::string{24, 25}, 3, 49, 0x0F);
  // Three characters from column 78 fill the row up to column 80, so the very last cell of the
  // screen is covered too.
  console.PutText("end", 25, 78, 0x07);
  console.HideCursor();

  const std::string bytes = PlainScreenBytes(console.screen, ColourDepth::Sixteen, false);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u) << "starts from a cleared screen";
  const std::string tail = "\x1b[0m\x1b[24;1H";
  // Must stop the test on failure: the subtraction below is unsigned and would wrap round for a
  // shorter string.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  // Row by row: each row is placed explicitly and written in full, 80 characters.
  for (int row = 1; row <= 25; ++row) {
    const std::string place = "\x1b[" + std::to_string(row) + ";1H";
    const size_t at = bytes.find(place);
    ASSERT_NE(at, std::string::npos) << "row " << row;
    // A row's bytes run up to the placement of the next row. Row 25 has no successor and ends
    // where the tail begins. The tail places row 24 a second time, but find returns the first
    // match, which is the row itself.
    const size_t next = row < 25 ? bytes.find("\x1b[" + std::to_string(row + 1) + ";1H") : bytes.size() - tail.size();
    std::string text;
    for (size_t i = at + place.size(); i < next; ++i) {
      if (bytes[i] == '\x1b') {
        // Skips an attribute sequence by jumping to its closing m; the loop's increment then steps
        // past it.
        i = bytes.find('m', i);
        continue;
      }
      text.push_back(bytes[i]);
    }
    std::string expected;
    for (char c : console.screen.RowText(row)) expected.push_back(Cp437ToAscii(static_cast<uint8_t>(c)));
    EXPECT_EQ(text, expected) << "row " << row;
  }
  EXPECT_NE(bytes.find("\x1b[0;30;47m TOLLIX "), std::string::npos) << "the inverse title";
  // Foregrounds 8 to 15 are written as 90 to 97, so 15 gives 97, while background 0 gives 40.
  EXPECT_NE(bytes.find("\x1b[0;97;40m^v"), std::string::npos) << "bright white arrows";
}

// Each sequence starts with 0, a reset, so nothing carries over from the cell before. 0xC0 is
// blink, background 4 and foreground 0: with colours that is 5;30;41, since PC red becomes
// terminal 1, and without them 5;7, blink and reverse.
TEST(PlainScreenBytes, AttributesAtEachDepth) {
  ScriptedTerminal terminal;
  Console console(terminal);
  console.ClearBox(1, 1, 25, 80, 0x13);
  console.PutText("x", 2, 1, 0x1B);
  console.PutText("y", 2, 2, 0xC0);
  const struct {
    ColourDepth depth;
    std::string normal;
    std::string emphasis;
    std::string blinkingInverse;
  } cases[] = {
      {ColourDepth::Sixteen, "\x1b[0;36;44m", "\x1b[0;96;44mx", "\x1b[0;5;30;41my"},
      {ColourDepth::Eight, "\x1b[0;36;44m", "\x1b[0;1;36;44mx", "\x1b[0;5;30;41my"},
      {ColourDepth::None, "\x1b[0m ", "\x1b[0;1mx", "\x1b[0;5;7my"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.depth));
    const std::string bytes = PlainScreenBytes(console.screen, c.depth, false);
    EXPECT_NE(bytes.find("\x1b[1;1H" + c.normal), std::string::npos);
    EXPECT_NE(bytes.find(c.emphasis), std::string::npos);
    EXPECT_NE(bytes.find(c.blinkingInverse), std::string::npos);
  }
}

TEST(PlainScreenBytes, GlyphsInUtf8) {
  // Passing nullptr only asks for the current locale. The name is copied because a later setlocale
  // call may overwrite the returned storage.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  ScriptedTerminal terminal;
  Console console(terminal);
  // A list of characters keeps the zero byte, where a string literal would end at it. Code 0 is
  // drawn as a space and 0xFF as a no-break space, bytes C2 A0.
  console.PutText(std::string{24, 25, '\xB3', '\0', '\xFF'}, 3, 49, 0x0F);
  const std::string bytes = PlainScreenBytes(console.screen, ColourDepth::Sixteen, true);
  EXPECT_NE(bytes.find("\xE2\x86\x91\xE2\x86\x93\xE2\x94\x82 \xC2\xA0"), std::string::npos);
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // check above is an EXPECT, which does not leave the function before this line.
  std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace
}  // namespace tollix
