// The status line, the notice prompt and the colour sets, on the program state.
#pragma once

#include "program/program_state.h"

namespace tollix {

void SelectColourSet(ProgramState& state, DisplayMode mode);
// Clears the whole screen and draws row 1: the template, the title, the limit and the count.
void DrawStatusLine(ProgramState& state);
// Shows the message line on row 25 and waits for any key (typed-ahead keys are discarded).
void ShowNotice(ProgramState& state);

}  // namespace tollix
