// The start values of the program state that depend on the run: what both programs fill before
// they read the setup.
#pragma once

#include "program/program_state.h"

namespace tollix {

// The print title line: today's date as MM-DD-YYYY, 15 blanks and the title, padded or cut to 75
// characters. The date is read here, once.
void FillPrintTitle(ShellTexts& texts, SystemInfo& system);

}  // namespace tollix
