// The real terminal: the program's 80x25 screen, keys and bell on an ncursesw terminal. Its rules
// live beside it as pure functions: cell_look.h, key_decoding.h, glyphs.h, exit_image.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace tollix {

// The one line shown instead of the screen while the terminal is smaller than 80x25.
inline constexpr const char* kTooSmallMessage = "TOLLIX needs a terminal of 80 columns by 25 rows.";

// The ncursesw terminal, on standard input and output or on one terminal descriptor. There is
// one at a time. It sets the keyboard as a PC's (every control key but Ctrl-C and Ctrl-Z reaches
// the program; see terminal_setup.h), honours ESCDELAY and NO_COLOR, and takes over the signals
// (terminal_signals.h): Ctrl-C and the signals that end the program give the terminal back and
// end with status 0, Ctrl-Z gives it back and stops, and `fg` takes it again and redraws.
class CursesTerminal : public Terminal {
 public:
  // Throws std::runtime_error when curses cannot drive the terminal (unknown terminal type).
  explicit CursesTerminal(int fd = -1);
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
