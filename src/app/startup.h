// Start-up: the program state's start values, the setup, the logs, then the main menu.
#pragma once

#include <cstdio>
#include <functional>

#include "program/program_state.h"

namespace tollix {

// Step 1: the start values that depend on the run (the print title line's date).
void FillStartValues(ProgramState& state);
// The whole run; it ends by throwing ProgramExit.
[[noreturn]] void RunProgram(ProgramState& state);

// The whole run to its exit status: the program's own end gives its status (0); an internal
// error (any other exception) gives the terminal back first (giveTerminalBack), then says so on
// `errors` and gives 1, as a program that did not do its work.
int RunToExitStatus(ProgramState& state, const std::function<void()>& giveTerminalBack, std::FILE* errors);

}  // namespace tollix
