// The main menu, the month and day choices beside it, and the report heading.
#pragma once

#include "program/program_state.h"

namespace tollix {

[[noreturn]] void MainMenu(ProgramState& state);
void ChooseMonth(ProgramState& state, int row);
void ChooseDay(ProgramState& state, int row);
// Rows 2 to 25 cleared, then the heading of a report of that kind on rows 2 to 5.
void DrawReportHeading(ProgramState& state, ReportKind kind);

}  // namespace tollix
