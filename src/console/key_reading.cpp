// Reading key presses out of bytes and curses keys.
#include "console/key_reading.h"

#include <optional>

#include "base/utf8.h"

namespace tollix {

namespace {

using Kind = DecodedKey::Kind;
using Input = TerminalInput::Kind;

constexpr DecodedKey kIgnored{Kind::Ignored, KeyNone};
constexpr int kEscape = 27;
// A control sequence longer than this is not one a key sends: reading it stops there.
constexpr int kLongestSequence = 64;

bool IsFinalByte(const TerminalInput& input) {
  return input.kind == Input::Byte && input.value >= 0x40 && input.value <= 0x7E;
}

void PutBack(InputSource& source, const TerminalInput& input) {
  if (input.kind != Input::Nothing) source.Unread(input);
}

// The character whose first byte was read, its other bytes read as they come; none when the
// bytes make no character of the locale. An input that cannot continue the character is put back,
// so the key it belongs to still counts.
std::optional<char32_t> CharacterFrom(InputSource& source, int first, const KeyboardRules& rules) {
  if (first < 0x80) return static_cast<char32_t>(first);
  if (!rules.utf8) return std::nullopt;
  char bytes[4] = {static_cast<char>(first)};
  size_t size = 1;
  for (;;) {
    const Utf8Character decoded = DecodeUtf8({bytes, size});
    if (decoded.status == Utf8Character::Status::Whole) return decoded.character;
    if (decoded.status == Utf8Character::Status::Malformed) {
      // Each byte was taken while the bytes before it could still begin a character, so only the
      // last one can be left over: it starts whatever comes next.
      if (decoded.length < size) source.Unread({Input::Byte, static_cast<unsigned char>(bytes[size - 1]), {}});
      return std::nullopt;
    }
    if (size == sizeof bytes) return std::nullopt;  // four bytes are always whole or malformed
    const TerminalInput next = source.Read(rules.escapeDelayMs);
    if (next.kind != Input::Byte) {
      PutBack(source, next);
      return std::nullopt;
    }
    bytes[size++] = static_cast<char>(next.value);
  }
}

// The parameter and intermediate bytes of a control sequence up to its final byte (ECMA-48).
void SkipControlSequence(InputSource& source) {
  for (int i = 0; i < kLongestSequence; ++i) {
    const TerminalInput next = source.Read(0);
    if (IsFinalByte(next)) return;
    if (next.kind != Input::Byte || next.value < 0x20 || next.value > 0x3F) {
      PutBack(source, next);
      return;
    }
  }
}

DecodedKey AfterEscape(InputSource& source, const KeyboardRules& rules) {
  const TerminalInput next = source.Read(0);
  if (next.kind == Input::Nothing) return {Kind::Key, KeyEsc};
  if (next.kind == Input::Key) {
    const DecodedKey key = DecodeCursesKey(next.value, next.name);
    if (key.kind == Kind::Key) return AltOfKey(key.key);
    if (key.kind == Kind::Resize) {
      source.Unread(next);
      return {Kind::Key, KeyEsc};
    }
    return kIgnored;
  }
  if (next.value == '[') {
    SkipControlSequence(source);
    return kIgnored;
  }
  if (next.value == 'O') {
    // ESC O is also how a terminal starts some keys; with a final byte right behind it, it was
    // one of those that curses does not know.
    const TerminalInput final = source.Read(0);
    if (IsFinalByte(final)) return kIgnored;
    PutBack(source, final);
    return AltOfCharacter('O');
  }
  const std::optional<char32_t> character = CharacterFrom(source, next.value, rules);
  return character ? AltOfCharacter(*character) : kIgnored;
}

}  // namespace

DecodedKey ReadKeyPress(InputSource& source, bool wait, const KeyboardRules& rules) {
  const TerminalInput first = source.Read(wait ? -1 : 0);
  if (first.kind == Input::Nothing) return {Kind::Nothing, KeyNone};
  if (first.kind == Input::Key) return DecodeCursesKey(first.value, first.name);
  if (first.value == kEscape) return AfterEscape(source, rules);
  const std::optional<char32_t> character = CharacterFrom(source, first.value, rules);
  return character ? DecodeCharacter(*character) : kIgnored;
}

}  // namespace tollix
