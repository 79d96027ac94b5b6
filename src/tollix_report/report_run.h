// One run of tollix-report after the load: the what-if prices, then the report, the record
// listing or the check, written in the format asked, with what goes to standard error and the
// exit status.
#pragma once

#include <string>
#include <vector>

#include "tollix_report/report_formats.h"
#include "tollix_report/report_load.h"
#include "tollix_report/report_options.h"

namespace tollix {

inline constexpr int kRunDone = 0;
inline constexpr int kRunFindings = 1;    // check found something, or a line is over the limit
inline constexpr int kRunIncomplete = 5;  // the logs were not read whole

struct RunOutput {
  std::string out;                  // for standard output
  std::vector<std::string> errors;  // lines for standard error, without "tollix-report: "
  int status = kRunDone;
};

// Runs the command of the command line on the state that LoadForReport filled. A report of logs
// not read whole says why on standard error and has the status kRunIncomplete, unless a line is
// over the limit: costs are never negative, so what was not read could only add to them.
RunOutput RunReportCommand(ReportRun& state, const LoadOutcome& outcome, const ReportCommandLine& request,
                           const ChartLook& look);

}  // namespace tollix
