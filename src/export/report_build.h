// The report a request names, built as the main menu builds it: the report kind, the column
// heading and the builder, which fills the report lines and writes the period label.
#pragma once

#include <string>

#include "export/report_options.h"
#include "program/program_state.h"

namespace tollix {

// For forums and months (never for check or help). The lines are named afterwards, as the viewer
// names them before it shows them.
void BuildRequestedReport(ProgramState& state, const ReportRequest& request);

// Forums from one day to another, both included: every record whose date text is eight digits
// between the two. Its label, "MM-DD-YYYY TO MM-DD-YYYY", is shown on row 2 and printed as the
// second heading line; the print title line says "PERIOD".
void BuildForumsForPeriod(ProgramState& state, const DayText& from, const DayText& to);

// The period label on row 2 of the report's screen, trailing blanks cut; empty for the year reports.
std::string ScreenLabel(const ProgramState& state);

}  // namespace tollix
