// What each key curses recognises, each typed character and each Alt form becomes as a program key.
#include <gtest/gtest.h>

#include <string>

#include "console/key_decoding.h"

namespace tollix {
namespace {

using Kind = DecodedKey::Kind;
namespace in = curses_input;

// Negative codes are the PC keyboard's extended scan codes with the sign turned: F1 has scan code
// 59, so the tables expect -59.
constexpr DecodedKey Key(KeyCode code) { return {Kind::Key, code}; }
constexpr DecodedKey kIgnored{Kind::Ignored, KeyNone};
// Curses numbers function keys in one run from KEY_F0, so modified ones are reached by counting
// past 12: F(25) is kF0 + 25.
constexpr int F(int n) { return in::kF0 + n; }
// Lying above kLastKey, the number has no fixed meaning, and the rows that use it differ by
// terminfo name alone.
constexpr int kExtended = in::kLastKey + 100;  // some number curses gave an extended key

// The function key rows test the ends of blocks of twelve: F13 to F24 are Shift, F25 to F36 Ctrl,
// F49 to F60 Alt. F37 and F61 start blocks without codes. Within a block the first ten codes run
// on and the last two come from another range: F34 is key 34 - 24 = 10 with Ctrl, so -94 - 9 =
// -103, but Ctrl+F11 is -137.
TEST(DecodeCursesKey, PlainAndModifiedKeysGiveThePcCodes) {
  const struct {
    const char* what;
    int number;
    // The name counts just for numbers above the basic ones: kUp named kRIT5 is still KeyUp, and
    // KEY_UP on an extended number is ignored.
    const char* name;
    DecodedKey decoded;
  } cases[] = {
      {"up", in::kUp, "", Key(KeyUp)},
      {"down", in::kDown, "", Key(KeyDown)},
      {"left", in::kLeft, "", Key(KeyLeft)},
      {"right", in::kRight, "", Key(KeyRight)},
      {"home", in::kHome, "", Key(KeyHome)},
      {"keypad home", in::kKeypadHome, "", Key(KeyHome)},
      {"end", in::kEnd, "", Key(KeyEnd)},
      {"keypad end", in::kKeypadEnd, "", Key(KeyEnd)},
      {"page up", in::kPageUp, "", Key(KeyPgUp)},
      {"keypad page up", in::kKeypadPageUp, "", Key(KeyPgUp)},
      {"page down", in::kPageDown, "", Key(KeyPgDn)},
      {"keypad page down", in::kKeypadPageDown, "", Key(KeyPgDn)},
      {"insert", in::kInsert, "", Key(KeyIns)},
      {"delete", in::kDelete, "", Key(KeyDel)},
      {"Enter key", in::kEnter, "", Key(KeyEnter)},
      {"Backspace key", in::kBackspace, "", Key(KeyBackspace)},
      {"shift tab", in::kBackTab, "", Key(-15)},
      {"F1", F(1), "", Key(-59)},
      {"F10", F(10), "", Key(-68)},
      {"F11", F(11), "", Key(-133)},
      {"F12", F(12), "", Key(-134)},
      // Shift with a cursor key is the plain key.
      {"shift up (kri)", in::kShiftUp, "", Key(KeyUp)},
      {"shift down (kind)", in::kShiftDown, "", Key(KeyDown)},
      {"shift up (kUP)", kExtended, "kUP", Key(KeyUp)},
      {"shift down (kDN)", kExtended, "kDN", Key(KeyDown)},
      {"shift left", in::kShiftLeft, "", Key(KeyLeft)},
      {"shift right", in::kShiftRight, "", Key(KeyRight)},
      {"shift home", in::kShiftHome, "", Key(KeyHome)},
      {"shift end", in::kShiftEnd, "", Key(KeyEnd)},
      {"shift page up", in::kShiftPageUp, "", Key(KeyPgUp)},
      {"shift page down", in::kShiftPageDown, "", Key(KeyPgDn)},
      // Modified function keys, numbered on from F12 as xterm-like terminals do.
      {"shift F1 (F13)", F(13), "", Key(-84)},
      {"shift F10 (F22)", F(22), "", Key(-93)},
      {"shift F11 (F23)", F(23), "", Key(-135)},
      {"shift F12 (F24)", F(24), "", Key(-136)},
      {"ctrl F1 (F25)", F(25), "", Key(-94)},
      {"ctrl F10 (F34)", F(34), "", Key(-103)},
      {"ctrl F11 (F35)", F(35), "", Key(-137)},
      {"ctrl F12 (F36)", F(36), "", Key(-138)},
      {"alt F1 (F49)", F(49), "", Key(-104)},
      {"alt F10 (F58)", F(58), "", Key(-113)},
      {"alt F11 (F59)", F(59), "", Key(-139)},
      {"alt F12 (F60)", F(60), "", Key(-140)},
      // Modified cursor keys, by terminfo name: 5 is Ctrl, 3 Alt.
      {"ctrl left", kExtended, "kLFT5", Key(-115)},
      {"ctrl right", kExtended, "kRIT5", Key(-116)},
      {"ctrl end", kExtended, "kEND5", Key(-117)},
      {"ctrl page down", kExtended, "kNXT5", Key(-118)},
      {"ctrl home", kExtended, "kHOM5", Key(-119)},
      {"ctrl page up", kExtended, "kPRV5", Key(-132)},
      {"ctrl up", kExtended, "kUP5", Key(-141)},
      {"ctrl down", kExtended, "kDN5", Key(-145)},
      {"alt home", kExtended, "kHOM3", Key(-151)},
      {"alt up", kExtended, "kUP3", Key(-152)},
      {"alt page up", kExtended, "kPRV3", Key(-153)},
      {"alt left", kExtended, "kLFT3", Key(-155)},
      {"alt right", kExtended, "kRIT3", Key(-157)},
      {"alt end", kExtended, "kEND3", Key(-159)},
      {"alt down", kExtended, "kDN3", Key(-160)},
      {"alt page down", kExtended, "kNXT3", Key(-161)},
      {"resize", in::kResize, "", DecodedKey{Kind::Resize, KeyNone}},
      // Keys the PC keyboard has no code for.
      {"keypad centre", in::kKeypadCentre, "", kIgnored},
      {"ctrl shift F1 (F37)", F(37), "", kIgnored},
      {"alt shift F1 (F61)", F(61), "", kIgnored},
      {"ctrl shift left", kExtended, "kLFT6", kIgnored},
      {"ctrl delete", kExtended, "kDC5", kIgnored},
      {"a basic name above the basic numbers", kExtended, "KEY_UP", kIgnored},
      {"an extended name on a basic number", in::kUp, "kRIT5", Key(KeyUp)},
      {"unknown key number", 0777, "", kIgnored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeCursesKey(c.number, c.name), c.decoded);
  }
}

// The input is a Unicode code point and the result a code page 437 code, so they differ above
// ASCII: U+00E9 becomes 0x82. The two must not be mixed: typed character 127 is Backspace, while
// the house glyph U+2302 gives 0x7F.
TEST(DecodeCharacter, ControlKeysAreTheirCodesAndOtherCharactersTheirCodePage437Code) {
  const struct {
    const char* what;
    char32_t character;
    DecodedKey decoded;
  } cases[] = {
      {"return", 13, Key(KeyEnter)},
      {"ctrl J is not ENTER", 10, Key(10)},
      {"escape", 27, Key(KeyEsc)},
      {"ctrl H", 8, Key(KeyBackspace)},
      {"delete character", 127, Key(KeyBackspace)},
      {"tab", 9, Key(KeyTab)},
      {"ctrl A", 1, Key(1)},
      {"ctrl O", 15, Key(15)},
      {"ctrl Q", 17, Key(17)},
      {"ctrl S", 19, Key(19)},
      {"ctrl V", 22, Key(22)},
      {"ctrl backslash", 28, Key(28)},
      {"ctrl underscore", 31, Key(31)},
      {"letter", 'q', Key('q')},
      {"blank", ' ', Key(' ')},
      {"e acute", 0xE9, Key(0x82)},
      {"pound sign", 0xA3, Key(0x9C)},
      {"box line", 0x2502, Key(0xB3)},
      {"no-break space", 0xA0, Key(0xFF)},
      {"house", 0x2302, Key(0x7F)},
      {"euro sign, not in the set", 0x20AC, kIgnored},
      {"CJK character", 0x4E2D, kIgnored},
      {"C1 control", 0x85, kIgnored},
      {"NUL", 0, kIgnored},
      // The left-arrow glyph is code 27 and would act as ESC; typed glyphs of the control range
      // are dropped.
      {"left-arrow glyph", 0x2190, kIgnored},
      {"smiley glyph", 0x263A, kIgnored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeCharacter(c.character), c.decoded);
  }
}

TEST(DecodeCharacter, EveryPrintableAsciiCharacterIsItself) {
  // The range stops at 0x7E because 127 decodes as Backspace. The message casts the character to a
  // number, as C++20 deletes the output of char32_t to a narrow stream.
  for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_EQ(DecodeCharacter(c), Key(static_cast<KeyCode>(c))) << static_cast<uint32_t>(c);
}

// Alt codes follow the key's place on the keyboard, not the alphabet: Q is 16 and its neighbour W
// 17. The digits run from 1 at -120 to 9 at -128, with 0 after them at -129. Shift makes no
// difference, so 'a' and 'A' both give -30.
TEST(AltOfCharacter, LettersDigitsMinusAndEqualsGiveThePcAltCodes) {
  const struct {
    char32_t character;
    DecodedKey decoded;
  } cases[] = {
      {'q', Key(-16)}, {'W', Key(-17)}, {'o', Key(-24)}, {'P', Key(-25)},  // Q-P 16-25
      {'a', Key(-30)}, {'A', Key(-30)}, {'g', Key(-34)}, {'L', Key(-38)},  // A-L 30-38
      {'z', Key(-44)}, {'b', Key(-48)}, {'M', Key(-50)},                   // Z-M 44-50
      {'1', Key(-120)}, {'5', Key(-124)}, {'9', Key(-128)}, {'0', Key(-129)},
      {'-', Key(-130)}, {'=', Key(-131)},
      {'[', kIgnored}, {';', kIgnored}, {' ', kIgnored}, {'/', kIgnored}, {27, kIgnored}, {1, kIgnored},
      {0, kIgnored}, {0xE9, kIgnored}, {0x4E2D, kIgnored},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AltOfCharacter(c.character), c.decoded) << static_cast<uint32_t>(c.character);
  }
  // All 26 letters have a code, each its own.
  for (char32_t letter = 'A'; letter <= 'Z'; ++letter) {
    const DecodedKey upper = AltOfCharacter(letter);
    // Needed besides the comparisons below: a single letter without a code would equal its own
    // small letter and differ from the other 25, and so pass them.
    EXPECT_EQ(upper.kind, Kind::Key) << static_cast<char>(letter);
    EXPECT_EQ(AltOfCharacter(letter + ('a' - 'A')), upper);
    // Comparing with the earlier letters covers each pair once, 26 * 25 / 2 = 325 pairs in all.
    for (char32_t other = 'A'; other < letter; ++other) EXPECT_NE(AltOfCharacter(other), upper);
  }
}

// Takes a key already decoded, and must agree with the codes DecodeCursesKey gives when the
// terminal sends the Alt form as one key: F1 is -104 here and F(49) there. A key that already
// carries a modifier, such as -116 for Ctrl+Right, has no Alt form.
TEST(AltOfKey, FunctionAndCursorKeysGiveTheirAltForms) {
  const struct {
    KeyCode key;
    DecodedKey decoded;
  } cases[] = {
      {KeyF1, Key(-104)}, {FunctionKey(10), Key(-113)}, {KeyF11, Key(-139)}, {KeyF12, Key(-140)},
      {KeyHome, Key(-151)}, {KeyUp, Key(-152)}, {KeyPgUp, Key(-153)}, {KeyLeft, Key(-155)},
      {KeyRight, Key(-157)}, {KeyEnd, Key(-159)}, {KeyDown, Key(-160)}, {KeyPgDn, Key(-161)},
      {KeyIns, kIgnored}, {KeyEnter, kIgnored}, {-116, kIgnored},
  };
  for (const auto& c : cases) EXPECT_EQ(AltOfKey(c.key), c.decoded) << c.key;
}

}  // namespace
}  // namespace tollix
