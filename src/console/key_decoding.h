// From what a wide-character curses read gives to the program's KeyCode, as a pure function.
#pragma once

#include "console/keys.h"

namespace tollix {

// The values of a wide-character curses read, as plain numbers so that the decoding can be used
// without the curses header. curses_terminal.cpp checks them against curses at compile time.
namespace curses_input {
inline constexpr int kCharacter = 0;    // the read gave a character
inline constexpr int kKeyCode = 0400;   // the read gave a function key number
inline constexpr int kNothing = -1;     // nothing was read
inline constexpr int kDown = 0402;
inline constexpr int kUp = 0403;
inline constexpr int kLeft = 0404;
inline constexpr int kRight = 0405;
inline constexpr int kHome = 0406;
inline constexpr int kBackspace = 0407;
inline constexpr int kF0 = 0410;        // F1 to F12 follow it
inline constexpr int kDelete = 0512;
inline constexpr int kInsert = 0513;
inline constexpr int kPageDown = 0522;
inline constexpr int kPageUp = 0523;
inline constexpr int kEnter = 0527;
inline constexpr int kKeypadHome = 0534;     // upper left of the keypad
inline constexpr int kKeypadPageUp = 0535;   // upper right
inline constexpr int kKeypadCentre = 0536;
inline constexpr int kKeypadEnd = 0537;      // lower left
inline constexpr int kKeypadPageDown = 0540; // lower right
inline constexpr int kBackTab = 0541;
inline constexpr int kEnd = 0550;
inline constexpr int kResize = 0632;
}  // namespace curses_input

struct DecodedKey {
  enum class Kind { Key, Resize, Ignored, Nothing };
  Kind kind = Kind::Nothing;
  KeyCode key = KeyNone;  // for Kind::Key
  bool operator==(const DecodedKey&) const = default;
};

// Turns the result of a wide-character read and its value into the program's key: ENTER 13 (from
// 13, 10 or the Enter key), Backspace 8 (from 8, 127 or the Backspace key), cursor and function
// keys as negated PC scan codes, other characters as their code page 437 code. A character the
// set lacks, one whose glyph lies in the control range (it would read as a control key), and keys
// the PC keyboard has no code for are ignored.
DecodedKey DecodeKey(int readResult, int value);

}  // namespace tollix
