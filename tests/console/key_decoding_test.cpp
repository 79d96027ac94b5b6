// What each curses read becomes as a program key.
#include <gtest/gtest.h>

#include "console/key_decoding.h"

namespace tollix {
namespace {

using Kind = DecodedKey::Kind;
namespace in = curses_input;

constexpr DecodedKey Key(KeyCode code) { return {Kind::Key, code}; }
constexpr DecodedKey kIgnored{Kind::Ignored, KeyNone};

TEST(DecodeKey, ReadsAsProgramKeys) {
  const struct {
    const char* what;
    int result;
    int value;
    DecodedKey decoded;
  } cases[] = {
      {"carriage return", in::kCharacter, 13, Key(KeyEnter)},
      {"line feed", in::kCharacter, 10, Key(KeyEnter)},
      {"Enter key", in::kKeyCode, in::kEnter, Key(KeyEnter)},
      {"escape", in::kCharacter, 27, Key(KeyEsc)},
      {"backspace 8", in::kCharacter, 8, Key(KeyBackspace)},
      {"backspace 127", in::kCharacter, 127, Key(KeyBackspace)},
      {"Backspace key", in::kKeyCode, in::kBackspace, Key(KeyBackspace)},
      {"tab", in::kCharacter, 9, Key(KeyTab)},
      {"shift tab", in::kKeyCode, in::kBackTab, Key(-15)},
      {"letter", in::kCharacter, 'q', Key('q')},
      {"blank", in::kCharacter, ' ', Key(' ')},
      {"control letter", in::kCharacter, 1, Key(1)},
      {"up", in::kKeyCode, in::kUp, Key(KeyUp)},
      {"down", in::kKeyCode, in::kDown, Key(KeyDown)},
      {"left", in::kKeyCode, in::kLeft, Key(KeyLeft)},
      {"right", in::kKeyCode, in::kRight, Key(KeyRight)},
      {"home", in::kKeyCode, in::kHome, Key(KeyHome)},
      {"keypad home", in::kKeyCode, in::kKeypadHome, Key(KeyHome)},
      {"end", in::kKeyCode, in::kEnd, Key(KeyEnd)},
      {"keypad end", in::kKeyCode, in::kKeypadEnd, Key(KeyEnd)},
      {"page up", in::kKeyCode, in::kPageUp, Key(KeyPgUp)},
      {"keypad page up", in::kKeyCode, in::kKeypadPageUp, Key(KeyPgUp)},
      {"page down", in::kKeyCode, in::kPageDown, Key(KeyPgDn)},
      {"keypad page down", in::kKeyCode, in::kKeypadPageDown, Key(KeyPgDn)},
      {"insert", in::kKeyCode, in::kInsert, Key(KeyIns)},
      {"delete", in::kKeyCode, in::kDelete, Key(KeyDel)},
      {"F1", in::kKeyCode, in::kF0 + 1, Key(-59)},
      {"F5", in::kKeyCode, in::kF0 + 5, Key(-63)},
      {"F10", in::kKeyCode, in::kF0 + 10, Key(-68)},
      {"F11", in::kKeyCode, in::kF0 + 11, Key(-133)},
      {"F12", in::kKeyCode, in::kF0 + 12, Key(-134)},
      {"e acute", in::kCharacter, 0xE9, Key(0x82)},
      {"pound sign", in::kCharacter, 0xA3, Key(0x9C)},
      {"box line", in::kCharacter, 0x2502, Key(0xB3)},
      {"no-break space", in::kCharacter, 0xA0, Key(0xFF)},
      {"house", in::kCharacter, 0x2302, Key(0x7F)},
      {"resize", in::kKeyCode, in::kResize, DecodedKey{Kind::Resize, KeyNone}},
      {"nothing waiting", in::kNothing, 0, DecodedKey{Kind::Nothing, KeyNone}},
      {"euro sign, not in the set", in::kCharacter, 0x20AC, kIgnored},
      {"CJK character", in::kCharacter, 0x4E2D, kIgnored},
      {"C1 control", in::kCharacter, 0x85, kIgnored},
      {"NUL", in::kCharacter, 0, kIgnored},
      // The left-arrow glyph is code 27 and would act as ESC; typed glyphs of the control range
      // are dropped.
      {"left-arrow glyph", in::kCharacter, 0x2190, kIgnored},
      {"smiley glyph", in::kCharacter, 0x263A, kIgnored},
      {"keypad centre", in::kKeyCode, in::kKeypadCentre, kIgnored},
      {"F13", in::kKeyCode, in::kF0 + 13, kIgnored},
      {"unknown key number", in::kKeyCode, 0777, kIgnored},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedKey decoded = DecodeKey(c.result, c.value);
    EXPECT_EQ(decoded.kind, c.decoded.kind);
    EXPECT_EQ(decoded.key, c.decoded.key);
  }
}

TEST(DecodeKey, EveryPrintableAsciiCharacterIsItself) {
  for (int c = 0x20; c < 0x7F; ++c) EXPECT_EQ(DecodeKey(in::kCharacter, c), Key(static_cast<KeyCode>(c))) << c;
}

}  // namespace
}  // namespace tollix
