// What tollix-report reads before a report or the check: the program's own start-up without a
// terminal, without creating the setup file and without its main menu.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/load_notices.h"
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

// What the reading of one log met (LogReading), kept with its name.
struct LogOutcome {
  int month = 0;
  std::string name;  // as found on disk
  int error = 0;     // errno: it could not be opened or read to its end
  size_t overLongLines = 0;
  bool lfLineEnds = false;  // an LF without a CR, and no line end of CR LF
};

struct LoadOutcome {
  bool setupUsable = true;
  std::string setupName;     // "TOLLIX.CNF" as found on disk
  std::string setupProblem;  // the file layer's message when it cannot be used
  std::vector<LogOutcome> logs;  // each log that is there and was come to, in month order
  bool limitReached = false;
  int stopMonth = 0;     // the month (1-12) of the log whose line found the store full
  std::string stopFile;  // that log, as found on disk
  uint32_t stopLine = 0;
  std::vector<std::string> unreadMonths;  // "NOV": the later months whose logs are there and were not read
  bool forumsOverflow = false;  // some records are counted on CatchAll
};

// Start-up as the program runs it: the print title, an empty forum table, the setup (read, never
// created; the defaults when there is none), then the load sequence: the store sized from free
// memory, the twelve logs, the sort and the forum table. Nothing more is read when the setup
// file cannot be used. What the program would show on the way, and what the reading of each log
// met, is kept in the outcome.
LoadOutcome LoadForReport(ReportRun& run);
// Its first steps alone, up to the setup: what a directory is read for once a fault elsewhere
// has ruled the report out, so that every setup's fault is still said.
LoadOutcome LoadSetupForReport(ReportRun& run);

// Why the logs were not read whole, one short text a cause, in month order: "no logs", a log
// that cannot be read, one whose line ends are LF without CR, one with lines too long to give a
// record, the record limit with the months it left unread. Empty when they were. With a
// directory (one of several), each cause names it: "DIR: no logs", "DIR/AUTOSIG.OCT: ...".
std::vector<std::string> IncompleteReading(const ReportRun& run, const LoadOutcome& outcome,
                                           std::string_view directory = {});

// A file of a directory as tollix-report names it: "DIR/NAME", one slash between them.
std::string InDirectory(std::string_view directory, std::string_view name);

// What the program's notices would have said besides, as lines for standard error: the forum limit.
inline constexpr std::string_view kForumLimitNote =
    "forum limit reached: the forums after the first 99 are counted on CatchAll";
std::vector<std::string> LoadNotes(const LoadOutcome& outcome);

}  // namespace tollix
