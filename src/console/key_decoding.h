// From what the terminal's keyboard gives to the program's KeyCode, as pure functions: the keys
// curses recognises (by number, or by terminfo name for the modified keys), typed characters, and
// the Alt forms of characters and keys.
#pragma once

#include <string_view>

#include "console/keys.h"

namespace tollix {

// The key numbers of curses, as plain numbers so that the decoding can be used without the curses
// header. curses_terminal.cpp checks them against curses at compile time.
namespace curses_input {
inline constexpr int kNothing = -1;     // nothing was read
inline constexpr int kFirstKey = 0401;  // below it a read gives a byte
inline constexpr int kLastKey = 0777;   // above it come the terminal's extended keys, known by name
inline constexpr int kDown = 0402;
inline constexpr int kUp = 0403;
inline constexpr int kLeft = 0404;
inline constexpr int kRight = 0405;
inline constexpr int kHome = 0406;
inline constexpr int kBackspace = 0407;
inline constexpr int kF0 = 0410;        // F1 to F63 follow it
inline constexpr int kDelete = 0512;
inline constexpr int kInsert = 0513;
inline constexpr int kShiftDown = 0520;  // "scroll forward", which xterm-like terminals send for Shift+Down
inline constexpr int kShiftUp = 0521;    // "scroll backward"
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
inline constexpr int kShiftEnd = 0602;
inline constexpr int kShiftHome = 0607;
inline constexpr int kShiftLeft = 0611;
inline constexpr int kShiftPageDown = 0614;
inline constexpr int kShiftPageUp = 0616;
inline constexpr int kShiftRight = 0622;
inline constexpr int kResize = 0632;
}  // namespace curses_input

struct DecodedKey {
  enum class Kind { Key, Resize, Ignored, Nothing };
  Kind kind = Kind::Nothing;
  KeyCode key = KeyNone;  // for Kind::Key
  bool operator==(const DecodedKey&) const = default;
};

// A key that curses recognised: cursor, editing and function keys as negated PC scan codes, with
// Shift, Ctrl and Alt forms as the PC keyboard has them (F13-F63 are the modified F1-F12 of
// xterm-like terminals; numbers above kLastKey are known by their terminfo name, such as "kRIT5"
// for Ctrl+Right). The Enter key is ENTER, the Backspace key Backspace. Keys without a PC code
// are ignored.
DecodedKey DecodeCursesKey(int number, std::string_view name);

// A typed character: 13 is ENTER, 8 and 127 Backspace, other codes below 127 themselves (10 is
// Ctrl-J, not ENTER), others their code page 437 code. A character the set lacks, or one whose
// glyph lies in the control range (it would read as a control key), is ignored.
DecodedKey DecodeCharacter(char32_t character);

// A character typed with Alt (ESC, then the character): letters of either case, digits, "-" and
// "=" give the PC's Alt codes; any other character is ignored.
DecodedKey AltOfCharacter(char32_t character);

// A key typed with Alt where the terminal sends ESC before the key's own sequence: the Alt forms
// of F1-F12 and the cursor keys; other keys are ignored.
DecodedKey AltOfKey(KeyCode key);

}  // namespace tollix
