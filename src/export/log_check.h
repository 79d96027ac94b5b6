// tollix-report check: what the program would read differently than meant in the logs of the
// current directory, line by line, then the records of each log it reads.
#pragma once

#include <string>
#include <vector>

#include "program/program_state.h"

namespace tollix {

struct CheckOutcome {
  std::vector<std::string> findings;   // "FILE:LINE: message", FILE as found on disk
  std::vector<std::string> summaries;  // "FILE: N records", one per log read
};

// Runs on the state that LoadForReport filled: its setup, its forum table and where the record
// limit stopped the reading. Reads each log again, as the program's line reader cuts it.
CheckOutcome CheckLogs(const ProgramState& state);

}  // namespace tollix
