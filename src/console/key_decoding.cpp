// Key decoding: curses reads to the program's key values.
#include "console/key_decoding.h"

#include <optional>

#include "console/cp437.h"

namespace tollix {

namespace {

struct FunctionKeyCode {
  int curses;
  KeyCode key;
};

constexpr FunctionKeyCode kFunctionKeys[] = {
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
    {curses_input::kF0 + 1, FunctionKey(1)},
    {curses_input::kF0 + 2, FunctionKey(2)},
    {curses_input::kF0 + 3, FunctionKey(3)},
    {curses_input::kF0 + 4, FunctionKey(4)},
    {curses_input::kF0 + 5, FunctionKey(5)},
    {curses_input::kF0 + 6, FunctionKey(6)},
    {curses_input::kF0 + 7, FunctionKey(7)},
    {curses_input::kF0 + 8, FunctionKey(8)},
    {curses_input::kF0 + 9, FunctionKey(9)},
    {curses_input::kF0 + 10, FunctionKey(10)},
    {curses_input::kF0 + 11, FunctionKey(11)},
    {curses_input::kF0 + 12, FunctionKey(12)},
};

}  // namespace

DecodedKey DecodeKey(int readResult, int value) {
  using Kind = DecodedKey::Kind;
  if (readResult == curses_input::kKeyCode) {
    if (value == curses_input::kResize) return {Kind::Resize, KeyNone};
    for (const FunctionKeyCode& entry : kFunctionKeys) {
      if (entry.curses == value) return {Kind::Key, entry.key};
    }
    return {Kind::Ignored, KeyNone};
  }
  if (readResult != curses_input::kCharacter) return {Kind::Nothing, KeyNone};
  if (value == '\r' || value == '\n') return {Kind::Key, KeyEnter};
  if (value == '\b' || value == 0x7F) return {Kind::Key, KeyBackspace};
  if (value > 0 && value < 0x7F) return {Kind::Key, static_cast<KeyCode>(value)};
  if (value <= 0) return {Kind::Ignored, KeyNone};
  const std::optional<uint8_t> code = UnicodeToCp437(static_cast<char32_t>(value));
  if (!code || *code < 0x20) return {Kind::Ignored, KeyNone};
  return {Kind::Key, static_cast<KeyCode>(*code)};
}

}  // namespace tollix
