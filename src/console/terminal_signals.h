// The real terminal's signals: ending, crash, suspend and resume. The handlers only write bytes
// and set modes prepared beforehand, never wait on a terminal whose output is stopped, and leave
// the curses work to the program through a redraw request.
#pragma once

#include <csignal>
#include <string_view>
#include <termios.h>

namespace tollix {

// What the handlers write and set; copied, so the caller's strings may go.
struct TerminalRestore {
  int fd = -1;                  // the terminal
  const termios* shellModes;    // as the shell had them; null when unknown
  const termios* programModes;  // as the program runs; null when unknown
  std::string_view leaveBytes;  // keypad off, attributes reset, normal screen, cursor shown
  std::string_view enterBytes;  // alternate screen, keypad on
};
void PrepareTerminalRestore(const TerminalRestore& restore);

// The screen the terminal shows now: bytes that draw it from a cleared terminal and leave the
// cursor at row 24, column 1 (written when the program ends on a signal), and bytes that then
// put the cursor where the program has it (written, after the screen, on resume). Empty when no
// screen is to be drawn.
void SetScreenImage(std::string_view screen, std::string_view cursor);

// Takes over the signals that end the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM: the temporary file of a setup or cumulative file being put in place is
// removed and a printout being appended is cut back, the terminal is given back and the program
// ends with status 0) and the crash signals (the same, then the
// signal's own action). The handlers run on an alternate signal stack of the calling thread, so
// that a stack overflow still gives the terminal back. With `suspend`, also SIGTSTP
// (the terminal is given back and the program stops) and SIGCONT (the terminal is taken again,
// its modes and keypad set and the last screen drawn, and a redraw requested); `suspendBefore`
// and `resumeBefore` are the actions to put back for those two.
void InstallTerminalSignals(bool suspend, const struct sigaction& suspendBefore, const struct sigaction& resumeBefore);
// Puts back the actions the signals had before, and the signal stack.
void RestoreSignalActions();

// True once after the program was given the terminal back: curses no longer knows what the
// terminal shows and must draw all of it again.
bool TakeRedrawRequest();
bool RedrawRequested();

}  // namespace tollix
