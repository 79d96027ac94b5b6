// What tollix-report reads before a report or the check: the program's own start-up, on a
// terminal that shows nothing, without creating the setup file and without its main menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program/program_state.h"

namespace tollix {

struct LoadOutcome {
  bool setupUsable = true;
  std::string setupName;     // "TOLLIX.CNF" as found on disk
  std::string setupProblem;  // the file layer's message when it cannot be used
  bool anyLog = false;       // at least one of the twelve logs is there
  bool limitReached = false;
  std::string stopFile;  // the log, as found on disk, whose line found the store full
  uint32_t stopLine = 0;
  bool forumsOverflow = false;  // some records are counted on CatchAll
};

// Start-up as the program runs it: the print title, an empty forum table, the setup (read, never
// created; the defaults when there is none), then the load sequence: the store sized from free
// memory, the twelve logs, the sort and the forum table. Nothing more is read when the setup
// file cannot be used.
LoadOutcome LoadForReport(ProgramState& state);

// What the program's notices would have said, as lines for standard error.
std::vector<std::string> LoadNotes(const ProgramState& state, const LoadOutcome& outcome);

}  // namespace tollix
