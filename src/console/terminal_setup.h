// How the real terminal is set up for the program, as pure rules: the keyboard modes on top of
// what curses sets, the escape delay and whether colours are sent.
#pragma once

#include <termios.h>

namespace tollix {

inline constexpr int kDefaultEscapeDelayMs = 25;
inline constexpr int kLongestEscapeDelayMs = 10000;

// Every control key but Ctrl-C (interrupt) and Ctrl-Z (suspend) reaches the program as its
// character, as on a PC keyboard: flow control (Ctrl-S, Ctrl-Q), the quit key (Ctrl-\),
// literal-next (Ctrl-V), discard (Ctrl-O) and the delayed suspend and status keys where the
// system has them are switched off. The other modes are kept.
void SetKeyboardModes(termios& modes);

// The escape delay from the ESCDELAY environment variable (none when unset): a whole number of
// milliseconds from 0 to kLongestEscapeDelayMs; otherwise the default.
int EscapeDelayFrom(const char* text);

// Colours are sent unless NO_COLOR is set to a non-empty value.
bool ColoursWanted(const char* noColor);

}  // namespace tollix
