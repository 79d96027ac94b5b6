// One key press out of the terminal's input: the bytes of a character, ESC and what follows it
// within the escape delay, and control sequences the terminal's key table does not know.
#pragma once

#include <string_view>

#include "console/key_decoding.h"

namespace tollix {

// One read from the terminal: a byte of a typed character, a key that curses recognised (its
// number, and its terminfo name above curses_input::kLastKey), or nothing in the time allowed.
struct TerminalInput {
  enum class Kind { Byte, Key, Nothing };
  Kind kind = Kind::Nothing;
  int value = 0;
  std::string_view name;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next input, waiting up to timeoutMs (-1: until there is one). Nothing also when a signal
  // came first. When a read has just given ESC, curses already waited the escape delay for what
  // follows it, so whatever came in that time is there at once.
  virtual TerminalInput Read(int timeoutMs) = 0;
  // Puts an input back to be read first.
  virtual void Unread(const TerminalInput& input) = 0;
};

struct KeyboardRules {
  bool utf8 = true;         // the locale's characters are UTF-8; otherwise only ASCII is taken
  int escapeDelayMs = 25;   // how long the rest of a character may take to come
};

// Reads one key press: waiting for it, or (wait false) taking only what is already there. ESC with
// a character or key right behind it is the Alt form of that key; ESC "[" and ESC "O" start a
// control sequence that curses did not recognise, which is read to its end and ignored. Bytes
// that make no character of the locale are ignored, and reading goes on after them.
DecodedKey ReadKeyPress(InputSource& source, bool wait, const KeyboardRules& rules);

}  // namespace tollix
