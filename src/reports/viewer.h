// The report viewer and the printer.
#pragma once

#include <string>

#include "program/program_state.h"

namespace tollix {

// Names the lines, pages them 18 to a screen, shows the totals line, offers printing. A print
// job that the printer refuses is reported with a notice before the viewer returns.
void ShowReport(ProgramState& state);
// Sends the heading and the lines to the printer device, 45 lines a page, in one job; false
// when the printer did not take it all.
bool PrintReport(ProgramState& state);

// The number of report lines after line 0: the forum table's count for a forum report, 12 for
// the months report.
int ReportLineCount(const ProgramState& state);
// Only lines with minutes are shown and printed.
inline bool HasMinutes(const ReportLine& line) { return line.totalMinutes > 0; }
// Gives lines 1 to ReportLineCount their forum or month names; line 0 keeps "Total...".
void NameReportLines(ProgramState& state);

}  // namespace tollix
