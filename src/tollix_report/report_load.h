// What tollix-report reads before a report or the check: the program's own start-up without a
// terminal, without creating the setup file and without its main menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/error_state.h"
#include "model/ingest_state.h"
#include "model/setup.h"
#include "model/shell_texts.h"
#include "platform/system.h"

namespace tollix {

// The parts of the program state that tollix-report uses, under the same names: its texts, the
// setup, the store and forum table, the file error state. No console: nothing is drawn, and no
// key is ever waited for.
struct ReportRun {
  explicit ReportRun(SystemInfo& system_) : system(system_) {}
  ReportRun(const ReportRun&) = delete;
  ReportRun& operator=(const ReportRun&) = delete;

  SystemInfo& system;
  ShellTexts texts;
  ErrorState errors;
  SetupState setup;
  IngestState ingest;
};

struct LoadOutcome {
  bool setupUsable = true;
  std::string setupName;     // "TOLLIX.CNF" as found on disk
  std::string setupProblem;  // the file layer's message when it cannot be used
  bool anyLog = false;       // at least one of the twelve logs is there
  bool limitReached = false;
  int stopMonth = 0;     // the month (1-12) of the log whose line found the store full
  std::string stopFile;  // that log, as found on disk
  uint32_t stopLine = 0;
  bool forumsOverflow = false;  // some records are counted on CatchAll
};

// Start-up as the program runs it: the print title, an empty forum table, the setup (read, never
// created; the defaults when there is none), then the load sequence: the store sized from free
// memory, the twelve logs, the sort and the forum table. Nothing more is read when the setup
// file cannot be used. What the program would show on the way is kept in the outcome.
LoadOutcome LoadForReport(ReportRun& run);

// What the program's notices would have said, as lines for standard error.
std::vector<std::string> LoadNotes(const ReportRun& run, const LoadOutcome& outcome);

}  // namespace tollix
