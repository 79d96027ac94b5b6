// The main menu and the month and day choices beside it.
#pragma once

#include "program/program_state.h"

namespace tollix {

[[noreturn]] void MainMenu(ProgramState& state);
void ChooseMonth(ProgramState& state, int row);
void ChooseDay(ProgramState& state, int row);

}  // namespace tollix
