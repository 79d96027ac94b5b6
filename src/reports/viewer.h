// The report viewer and the printer: the one screen of a report.
#pragma once

#include "model/report.h"
#include "program/program_state.h"

namespace tollix {

// Shows the report on rows 2 to 25: its heading (the label on row 2, the baud and column
// headings and the rule), its lines 18 to a screen page below it, the totals line, and the print
// offer. A print job that the printer refuses is reported with a notice before the viewer returns.
void ShowReport(ProgramState& state, const Report& report);
// Sends the heading and the lines to the printer device, 45 lines a page, in one job; false
// when the printer did not take it all.
bool PrintReport(ProgramState& state, const Report& report);

}  // namespace tollix
