// The directories of -C, each entered from the directory tollix-report started in and read as the
// program reads its own: every one is entered and its setup read before anything is written.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/system.h"
#include "tollix_report/log_check.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_input.h"
#include "tollix_report/report_load.h"
#include "tollix_report/report_options.h"
#include "tollix_report/report_run.h"

namespace tollix {

inline constexpr int kFaultCommandLine = 2;  // -o names a file of a directory read
inline constexpr int kFaultSetup = 3;        // a TOLLIX.CNF cannot be used
inline constexpr int kFaultDirectory = 4;    // a directory cannot be entered

// What rules the report out before it is made, with its message (without "tollix-report: ").
struct SourceFault {
  int status = 0;
  std::string message;
};

struct SourcesRead {
  // In the order met; once there is one, nothing is reported.
  std::vector<SourceFault> faults;
  // One directory (or none given): the program's run as LoadForReport left it, and its outcome.
  std::unique_ptr<ReportRun> run;
  LoadOutcome outcome;
  // Two or more: the input of the report (the what-if prices applied), or for check the check of
  // every directory.
  std::unique_ptr<ReportInput> input;
  CheckOutcome check;

  // The status of the faults by their precedence: a wrong command line, then a setup, then a
  // directory; 0 without one.
  int FaultStatus() const;
};

// Enters each directory of the request (none: the current one), refuses an output file that
// would replace one of its files (outputPath, already taken from the starting directory; empty
// for standard output), reads its setup and, while no fault is met, its logs: for a report it
// keeps the records and the setup and lets the rest go, for check it checks the directory then
// and there. Several directories end with their union, in the directory the program started in.
SourcesRead ReadSources(SystemInfo& system, const ReportCommandLine& request, const std::string& outputPath);

// The command on what ReadSources read, when it met no fault.
RunOutput RunOnSources(SourcesRead& read, const ReportCommandLine& request, const ChartLook& look);

}  // namespace tollix
