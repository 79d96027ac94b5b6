// The report viewer and the printer.
#pragma once

#include <string>

#include "shell/program_state.h"

namespace tollix {

// The 69-character text of a report line.
std::string FormatReportLine(const ReportLine& line);
// Names the lines, pages them 18 to a screen, shows the totals line, offers printing.
void ShowReport(ProgramState& state);
// Sends the heading and the lines to the printer device, 45 lines a page.
void PrintReport(ProgramState& state);

}  // namespace tollix
