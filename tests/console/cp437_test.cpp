// The code page 437 table: glyphs, ASCII stand-ins and the way back from typed characters.
#include "console/cp437.h"

#include <clocale>
#include <cwchar>
#include <set>

#include <gtest/gtest.h>

#include "console/glyphs.h"

namespace tollix {
namespace {

// Codes below 0x20 and 0x7F are pictures here, not control codes. Code 0 is drawn as a blank, and
// 0xFF is a no-break space, distinct from 0x20.
TEST(Cp437, GlyphsOfCodesThePicturesAndLettersUse) {
  const struct {
    uint8_t code;
    char32_t glyph;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0D, U'\u266A'}, {0x10, U'\u25BA'},
      {0x18, U'\u2191'}, {0x19, U'\u2193'}, {0x1A, U'\u2192'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'},
      {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
      {0x81, U'\u00FC'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'}, {0xA5, U'\u00D1'}, {0xB0, U'\u2591'},
      {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'},
      {0xEA, U'\u03A9'}, {0xF8, U'\u00B0'}, {0xFD, U'\u00B2'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.code));
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph);
  }
}

TEST(Cp437, EveryCodeHasItsOwnPrintableGlyph) {
  std::set<char32_t> seen;
  // Starts at 1 because code 0 shares the plain space with 0x20 and would count as a duplicate.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(code));
    SCOPED_TRACE(testing::Message() << "code " << code);
    // Rules out the three control ranges of Unicode: below 0x20, 0x7F itself, and 0x80 to 0x9F.
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "a control code, not a glyph";
    // insert reports false for a glyph already in the set. Were two codes to share one, the way
    // back from a glyph to its code would be ambiguous.
    EXPECT_TRUE(seen.insert(glyph).second) << "glyph given twice";
  }
}

TEST(Cp437, EveryGlyphTakesOneColumnInAUtf8Locale) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    // wcwidth depends on LC_CTYPE, hence the locale set above, and returns -1 for characters it
    // holds unprintable. A glyph of any other width would push the rest of its row out of its
    // columns.
    EXPECT_EQ(::wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(code)))), 1);
    EXPECT_EQ(ShownGlyph(static_cast<uint8_t>(code), true), Cp437ToUnicode(static_cast<uint8_t>(code)));
  }
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Cp437, AsciiStandIns) {
  const struct {
    uint8_t code;
    char shown;
  } cases[] = {
      {0x00, ' '}, {0x01, '?'}, {0x10, '>'}, {0x11, '<'}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'},
      {0x1B, '<'}, {0x1E, '^'}, {0x1F, 'v'}, {0x41, 'A'}, {0x7E, '~'}, {0x7F, '?'}, {0x80, 'C'},
      {0x82, 'e'}, {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xC9, '+'}, {0xD9, '+'},
      {0xDA, '+'}, {0xDB, '#'}, {0xF1, '+'}, {0xFF, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << int(c.code));
    EXPECT_EQ(Cp437ToAscii(c.code), c.shown);
    EXPECT_EQ(ShownGlyph(c.code, false), static_cast<char32_t>(c.shown));
  }
  for (int code = 0; code < 256; ++code) {
    const char shown = Cp437ToAscii(static_cast<uint8_t>(code));
    EXPECT_TRUE(shown >= 0x20 && shown < 0x7F) << "code " << code;
  }
}

// Some characters share a code: both beta and sharp s give 0xE1, and both mu and the micro sign
// give 0xE6. Characters outside the code page give nullopt, and so does 0, although code 0 exists.
TEST(Cp437, TypedCharactersBackToTheirCodes) {
  const struct {
    char32_t typed;
    std::optional<uint8_t> code;
  } cases[] = {
      {U'a', 0x61},       {U' ', 0x20},       {U'\u00E9', 0x82}, {U'\u00FC', 0x81}, {U'\u00A3', 0x9C},
      {U'\u00A0', 0xFF},  {U'\u2302', 0x7F},  {U'\u2191', 0x18}, {U'\u2502', 0xB3}, {U'\u03B2', 0xE1},
      {U'\u00DF', 0xE1},  {U'\u03BC', 0xE6},  {U'\u00B5', 0xE6}, {U'\u2126', 0xEA}, {U'\u20AC', std::nullopt},
      {U'\u00E3', std::nullopt}, {U'\u4E2D', std::nullopt}, {U'\U0001F600', std::nullopt}, {0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c.typed));
    EXPECT_EQ(UnicodeToCp437(c.typed), c.code);
  }
  // Code 0 is left out because its glyph is the space, which leads back to 0x20.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code))), code) << "code " << code;
  }
}

// One case for each UTF-8 length from one to four bytes. U+00E9 splits into its top bits, 3, and
// its low six, 0x29, which gives C3 and A9.
TEST(Cp437, Utf8Forms) {
  const struct {
    char32_t character;
    std::string bytes;
  } cases[] = {
      {U'A', "A"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u2191', "\xE2\x86\x91"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    // The string starts with an x to show that AppendUtf8 adds to what is there and does not
    // replace it.
    std::string out = "x";
    AppendUtf8(out, c.character);
    EXPECT_EQ(out, "x" + c.bytes);
  }
}

}  // namespace
}  // namespace tollix
