// QUIT: save the setup, write "TOLLIX.CUM" when asked, end the program.
#pragma once

#include "program/program_state.h"

namespace tollix {

[[noreturn]] void Quit(ProgramState& state);

}  // namespace tollix
