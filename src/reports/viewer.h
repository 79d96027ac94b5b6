// The report viewer and the printer.
#pragma once

#include "program/program_state.h"

namespace tollix {

// Shows the report last built (state.reports.report): its label on row 2, its lines 18 to a
// screen page below the heading, the totals line, and the print offer. A print job that the
// printer refuses is reported with a notice before the viewer returns.
void ShowReport(ProgramState& state);
// Sends the heading and the lines to the printer device, 45 lines a page, in one job; false
// when the printer did not take it all.
bool PrintReport(ProgramState& state);

}  // namespace tollix
