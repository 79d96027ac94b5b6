// The error line of a failed file check, and the one way the program ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/program_state.h"

namespace tollix {

// Thrown by ExitProgram; main (and every test) catches it. Nothing calls exit() inside the program.
struct ProgramExit {
  int status = 0;
};

// The message text of an error code; "Undefined error" for any code not in the table.
std::string_view ErrorMessage(uint16_t code);

// " [Program Loc  n]  DOS error: message", padded or cut to 54 characters.
std::string ErrorLine(int16_t location, uint16_t code);

// A file check: stores the location, and ends the program through the error line when the last
// file operation failed.
void CheckFileError(ProgramState& state, int16_t location);

// Shows the error line of the last failed file check, waits for a key and ends the program.
[[noreturn]] void ReportErrorAndExit(ProgramState& state);

// Puts the cursor at row 24, column 1, shows it and ends the program with status 0. The screen
// stays as it is.
[[noreturn]] void ExitProgram(ProgramState& state);

}  // namespace tollix
