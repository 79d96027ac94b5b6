// The setup screen, reached from the main menu's "Change Setup".
#pragma once

#include <cstdint>
#include <span>

#include "program/program_state.h"

namespace tollix {

// Leads the user through the eleven fields, then puts the new values into effect.
void ChangeSetup(ProgramState& state);
// Overwrite-only editing of a fixed-width text in place, until Enter or Esc.
void EditField(ProgramState& state, std::span<char> text, int row, int column, uint8_t attribute);

}  // namespace tollix
