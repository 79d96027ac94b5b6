// The real terminal: the program's 80x25 screen, keys and bell on an ncursesw terminal, and the
// rules it follows (colours, key decoding, the screen left behind at exit) as pure functions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace tollix {

// How many colours the terminal can show.
enum class ColourDepth { None, Eight, Sixteen };

// How one PC attribute byte is shown. Colour numbers are in the terminal's order (1 red, 4 blue,
// as ANSI and curses number them); -1 when the terminal has no colour.
struct CellLook {
  int foreground = -1;  // 0-15
  int background = -1;  // 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// With 16 colours each PC colour has its own; with 8 a bright foreground is its dark colour in
// bold; without colour a background lighter than the foreground is shown reversed and a bright
// foreground in bold. The blink bit blinks in every case.
CellLook LookOf(uint8_t attribute, ColourDepth depth);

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

// The glyph shown for a code: its Unicode picture where the locale is UTF-8 and the picture takes
// one column, its ASCII stand-in otherwise. Depends on the current locale's character widths.
char32_t ShownGlyph(uint8_t code, bool utf8);

// Plain ANSI bytes that draw the screen from the top-left corner of a cleared terminal and leave
// the attributes reset and the cursor at row 24, column 1: what the terminal shows after exit.
std::string PlainScreenBytes(const Screen& screen, ColourDepth depth, bool utf8);

// The one line shown instead of the screen while the terminal is smaller than 80x25.
inline constexpr const char* kTooSmallMessage = "TOLLIX needs a terminal of 80 columns by 25 rows.";

// The ncursesw terminal on standard input and output. There is one at a time: it takes over
// SIGINT, SIGTERM and SIGHUP (end at once, terminal restored, exit status 0) and the crash
// signals (terminal restored, then the signal's default action).
class CursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error when curses cannot drive the terminal (unknown terminal type).
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Present(const Screen& screen) override;
  KeyCode ReadKey() override;
  KeyCode PollKey() override;
  void DiscardTypeAhead() override;
  void Beep() override;

  // Gives the terminal back: shell modes, visible cursor, normal screen showing the last screen
  // presented, cursor at row 24, column 1. Later calls do nothing.
  void Close();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tollix
