// The four report builders.
#pragma once

#include "program/program_state.h"

namespace tollix {

void BuildForumsByYear(ProgramState& state);
void BuildForumsForMonth(ProgramState& state, int month);
void BuildForumsForDay(ProgramState& state, int day, int month);
void BuildMonthsForYear(ProgramState& state);

}  // namespace tollix
