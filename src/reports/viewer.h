// The report viewer and the printer.
#pragma once

#include <string>

#include "program/program_state.h"

namespace tollix {

// The 69-character text of a report line.
std::string FormatReportLine(const ReportLine& line);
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
// The bytes of the whole print job: pages of a five-line heading and up to 45 lines, each
// indented by four blanks, then a blank line, the totals line and a form feed line.
std::string PrintJob(const ProgramState& state);

}  // namespace tollix
