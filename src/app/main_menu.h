// The main menu, the month and day choices beside it, and the report heading.
#pragma once

#include "program/program_state.h"

namespace tollix {

[[noreturn]] void MainMenu(ProgramState& state);
void ChooseMonth(ProgramState& state, int row);
void ChooseDay(ProgramState& state, int row);
void DrawReportHeading(ProgramState& state);

}  // namespace tollix
