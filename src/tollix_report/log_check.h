// tollix-report check: what the program would read differently than meant in the logs of the
// current directory, line by line, with notes on what it reads as meant but may surprise, then
// the records of each log it reads.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tollix_report/report_load.h"

namespace tollix {

struct CheckDiagnostic {
  std::string text;   // "FILE:LINE: message", or "FILE:LINE: note: message"; FILE as found on disk
  bool note = false;  // a note never makes the check fail
};

struct CheckOutcome {
  // The findings and notes of each file in the order the files are read, by line within one.
  std::vector<CheckDiagnostic> diagnostics;
  std::vector<std::string> summaries;  // "FILE: N records", one per log read
  size_t findings = 0;
  size_t notes = 0;
};

// Runs on the state that LoadForReport filled: its setup, its forum table and where the record
// limit stopped the reading. Reads each log again, as the program's line reader cuts it. With a
// directory (one of several), every file is named in it ("DIR/AUTOSIG.MAR:3: ...") and no logs
// is "DIR: no logs: ...".
CheckOutcome CheckLogs(const ReportRun& state, std::string_view directory = {});

// The check's last line: "3 findings, 1 note".
std::string CountLine(const CheckOutcome& outcome);

}  // namespace tollix
