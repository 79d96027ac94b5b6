// The built report in the format the request asks for.
#pragma once

#include <string>

#include "export/chart_format.h"
#include "export/report_load.h"
#include "export/report_options.h"
#include "program/program_state.h"

namespace tollix {

// `look` is for the chart alone: the width and the characters of its bars.
std::string FormatReport(const ProgramState& state, const ReportRequest& request, const LoadOutcome& outcome,
                         const ChartLook& look);

}  // namespace tollix
