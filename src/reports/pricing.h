// Pricing one usage record into a report line and the totals line.
#pragma once

#include "shell/program_state.h"

namespace tollix {

void ClearReportLines(ReportState& reports);
// Prices record recordIndex (1..count) and adds it to line lineIndex (1..100) and to line 0.
void AddUsage(ProgramState& state, int recordIndex, int lineIndex);

}  // namespace tollix
