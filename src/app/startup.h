// Start-up: the program state's start values, the setup, the logs, then the main menu.
#pragma once

#include "program/program_state.h"

namespace tollix {

// Step 1: the start values that depend on the run (the print title line's date).
void FillStartValues(ProgramState& state);
// The whole run; it ends by throwing ProgramExit.
[[noreturn]] void RunProgram(ProgramState& state);

}  // namespace tollix
