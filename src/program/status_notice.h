// The program's two fixed rows: the status line on row 1 and the notice prompt on row 25.
#pragma once

#include "program/program_state.h"

namespace tollix {

// Clears the whole screen and draws row 1: the template, the title, the limit and the count.
void DrawStatusLine(ProgramState& state);
// Shows the message line on row 25 with " [ENTER] " and " to Continue ...", beeps, discards
// typed-ahead keys, waits for any key and clears row 25.
void ShowNotice(ProgramState& state);

}  // namespace tollix
