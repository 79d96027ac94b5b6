// Key decoding: curses keys, characters and Alt forms to the program's key values.
#include "console/key_decoding.h"

#include "console/cp437.h"

namespace tollix {

namespace {

using Kind = DecodedKey::Kind;

constexpr DecodedKey Key(KeyCode key) { return {Kind::Key, key}; }
constexpr DecodedKey kIgnored{Kind::Ignored, KeyNone};

struct NumberedKey {
  int number;
  KeyCode key;
};

constexpr NumberedKey kNumberedKeys[] = {
    {curses_input::kUp, KeyUp},
    {curses_input::kDown, KeyDown},
    {curses_input::kLeft, KeyLeft},
    {curses_input::kRight, KeyRight},
    {curses_input::kHome, KeyHome},
    {curses_input::kKeypadHome, KeyHome},
    {curses_input::kEnd, KeyEnd},
    {curses_input::kKeypadEnd, KeyEnd},
    {curses_input::kPageUp, KeyPgUp},
    {curses_input::kKeypadPageUp, KeyPgUp},
    {curses_input::kPageDown, KeyPgDn},
    {curses_input::kKeypadPageDown, KeyPgDn},
    {curses_input::kInsert, KeyIns},
    {curses_input::kDelete, KeyDel},
    {curses_input::kEnter, KeyEnter},
    {curses_input::kBackspace, KeyBackspace},
    {curses_input::kBackTab, -15},  // Shift+Tab's scan code
    // Shift with a cursor key is the plain key, as on the PC.
    {curses_input::kShiftUp, KeyUp},
    {curses_input::kShiftDown, KeyDown},
    {curses_input::kShiftLeft, KeyLeft},
    {curses_input::kShiftRight, KeyRight},
    {curses_input::kShiftHome, KeyHome},
    {curses_input::kShiftEnd, KeyEnd},
    {curses_input::kShiftPageUp, KeyPgUp},
    {curses_input::kShiftPageDown, KeyPgDn},
};

// Runs of function keys: curses F<first> to F<first + count - 1> give the codes from `code` down.
// xterm-like terminals number Shift+F1 F13, Ctrl+F1 F25, Ctrl+Shift+F1 F37 and Alt+F1 F49.
struct FunctionKeyRun {
  int first;
  int count;
  KeyCode code;
};

constexpr FunctionKeyRun kFunctionKeyRuns[] = {
    {1, 10, -59},    // F1-F10
    {11, 2, -133},   // F11, F12
    {13, 10, -84},   // Shift+F1-F10
    {23, 2, -135},   // Shift+F11, F12
    {25, 10, -94},   // Ctrl+F1-F10
    {35, 2, -137},   // Ctrl+F11, F12
    {49, 10, -104},  // Alt+F1-F10
    {59, 2, -139},   // Alt+F11, F12
};

// The modified cursor keys of xterm-like terminals by terminfo name: suffix 3 is Alt, 5 Ctrl.
struct NamedKey {
  std::string_view name;
  KeyCode key;
};

constexpr NamedKey kNamedKeys[] = {
    {"kUP", KeyUp},  {"kDN", KeyDown},  // Shift+Up, Shift+Down
    {"kLFT5", -115}, {"kRIT5", -116},  {"kEND5", -117}, {"kNXT5", -118}, {"kHOM5", -119},
    {"kPRV5", -132}, {"kUP5", -141},   {"kDN5", -145},
    {"kHOM3", -151}, {"kUP3", -152},   {"kPRV3", -153}, {"kLFT3", -155}, {"kRIT3", -157},
    {"kEND3", -159}, {"kDN3", -160},   {"kNXT3", -161},
};

// Rows of the PC keyboard whose Alt codes run on from the first key's.
struct AltRow {
  std::string_view keys;
  KeyCode firstCode;
};

constexpr AltRow kAltRows[] = {
    {"QWERTYUIOP", 16},
    {"ASDFGHJKL", 30},
    {"ZXCVBNM", 44},
    {"1234567890-=", 120},
};

constexpr NumberedKey kAltKeys[] = {
    {KeyF1, -104},   {FunctionKey(2), -105}, {FunctionKey(3), -106}, {FunctionKey(4), -107},
    {FunctionKey(5), -108}, {FunctionKey(6), -109}, {FunctionKey(7), -110}, {FunctionKey(8), -111},
    {FunctionKey(9), -112}, {KeyF10, -113}, {KeyF11, -139}, {KeyF12, -140},
    {KeyHome, -151}, {KeyUp, -152},  {KeyPgUp, -153}, {KeyLeft, -155},
    {KeyRight, -157}, {KeyEnd, -159}, {KeyDown, -160}, {KeyPgDn, -161},
};

}  // namespace

DecodedKey DecodeCursesKey(int number, std::string_view name) {
  if (number == curses_input::kResize) return {Kind::Resize, KeyNone};
  if (number > curses_input::kLastKey) {
    for (const NamedKey& entry : kNamedKeys) {
      if (entry.name == name) return Key(entry.key);
    }
    return kIgnored;
  }
  for (const NumberedKey& entry : kNumberedKeys) {
    if (entry.number == number) return Key(entry.key);
  }
  const int function = number - curses_input::kF0;
  for (const FunctionKeyRun& run : kFunctionKeyRuns) {
    if (function >= run.first && function < run.first + run.count) {
      return Key(static_cast<KeyCode>(run.code - (function - run.first)));
    }
  }
  return kIgnored;
}

DecodedKey DecodeCharacter(char32_t character) {
  if (character == '\r') return Key(KeyEnter);
  if (character == '\b' || character == 0x7F) return Key(KeyBackspace);
  if (character > 0 && character < 0x7F) return Key(static_cast<KeyCode>(character));
  if (character == 0) return kIgnored;
  const std::optional<uint8_t> code = UnicodeToCp437(character);
  if (!code || *code < 0x20) return kIgnored;
  return Key(static_cast<KeyCode>(*code));
}

DecodedKey AltOfCharacter(char32_t character) {
  if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
  if (character == 0 || character >= 0x80) return kIgnored;
  for (const AltRow& row : kAltRows) {
    const size_t at = row.keys.find(static_cast<char>(character));
    if (at != std::string_view::npos) return Key(static_cast<KeyCode>(-(row.firstCode + static_cast<int>(at))));
  }
  return kIgnored;
}

DecodedKey AltOfKey(KeyCode key) {
  for (const NumberedKey& entry : kAltKeys) {
    if (entry.number == key) return Key(entry.key);
  }
  return kIgnored;
}

}  // namespace tollix
