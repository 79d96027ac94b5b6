// QUIT: save the setup, write "TOLLIX.CUM" when asked, end the program.
#pragma once

#include "program/program_state.h"

namespace tollix {

[[noreturn]] void Quit(ProgramState& state);
// Creates (or empties) "TOLLIX.CUM" and writes records 1 to count in one write; a failure is
// left in the error code.
void WriteCumulativeFile(ProgramState& state);

}  // namespace tollix
