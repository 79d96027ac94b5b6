// A built report as the screen shows it and as the printer gets it.
#pragma once

#include <string>

#include "program/program_state.h"

namespace tollix {

// The period label (when the screen shows one), the three heading lines, the lines and the
// totals line as on the screen: in UTF-8, trailing blanks cut, LF line ends.
std::string TextReport(const ProgramState& state);
// The bytes the print offer appends to "TOLLIX.PRN" for the same report, code page 437 as they are.
std::string PrintReportBytes(const ProgramState& state);
// The label a report is known by: the one on its screen, or else the print title's ("YEAR").
std::string PeriodName(const ProgramState& state);

}  // namespace tollix
