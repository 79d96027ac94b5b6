// One run of tollix-report after the load: the what-if prices, then the report, the record
// listing or the check, written in the format asked, with what goes to standard error and the
// exit status.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "tollix_report/log_check.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_input.h"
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

// The same for a report over an input of one directory or several, whose setups and texts the
// what-if options have already changed. With several, standard error also says how many records
// of each directory were counted once.
RunOutput RunInputReport(ReportInput& input, const ReportCommandLine& request, const ChartLook& look);

// Every cause of a reading that was not whole, of each directory in turn.
std::vector<std::string> IncompleteOf(const ReportInput& input);

// What a run over the input says on standard error before its result: why the logs were not read
// whole (the causes given, IncompleteOf's, and the status kRunIncomplete), the records of each
// directory counted once, that the forum table is full (when the result has the forums' lines),
// and each name of --free and --forum that no record has.
RunOutput ReadingOutput(const ReportInput& input, const ReportCommandLine& request,
                        std::span<const std::string> incomplete, bool forums);

// The directory of the state as a report keeps it, its what-if prices applied; `directory` and
// `name` as ReportSource holds them, the causes of an incomplete reading named with the
// directory when it is one of several (`named`).
ReportSource SourceOf(const ReportRun& state, const LoadOutcome& outcome, std::string directory, std::string name,
                      bool named);

// What check writes: the diagnostics (the findings alone with --quiet), then the summaries of
// the logs and the count line; status 1 with a finding.
RunOutput CheckOutput(const CheckOutcome& check, bool quiet);

}  // namespace tollix
