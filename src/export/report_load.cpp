// tollix-report's start-up: the program's own steps, in its order.
#include "export/report_load.h"

#include "config/setup_file.h"
#include "ingest/forum_table.h"
#include "ingest/usage_store.h"
#include "platform/files.h"
#include "platform/names.h"
#include "program/error_path.h"
#include "program/start_values.h"

namespace tollix {

LoadOutcome LoadForReport(ProgramState& state) {
  LoadOutcome outcome;
  FillPrintTitle(state.texts, state.system);
  state.ingest.forums = ForumTable{};
  outcome.setupName = FindFileName(state.setup.setupFileName);
  // On this early return no log has been looked for and anyLog is still false, so LoadNotes would
  // speak of missing logs; its notes mean something only after a usable setup.
  if (!ReadSetupWithoutCreating(state.setup, state.texts, state.errors)) {
    outcome.setupUsable = false;
    outcome.setupProblem = ErrorMessage(state.errors.lastFileError);
    return outcome;
  }
  for (size_t month = 1; month <= 12; ++month) {
    if (FileExists(state.ingest.logFileNames[month].c_str())) outcome.anyLog = true;
  }
  LoadUsage(state);

  const UsageStore& store = state.ingest.store;
  // The month is checked against 1 to 12 before it serves as an index into logFileNames.
  if (store.stopReading && store.stopMonth >= 1 && store.stopMonth <= 12) {
    outcome.limitReached = true;
    outcome.stopFile = FindFileName(state.ingest.logFileNames[static_cast<size_t>(store.stopMonth)]);
    outcome.stopLine = store.stopLine;
  }
  const size_t held = store.RecordsHeld();
  // Records count from 1. FindForum answers 1 for a name counted on CatchAll; one such record
  // settles the matter, so the scan ends there. It needs the forum table that LoadUsage has
  // filled.
  for (size_t r = 1; r <= held && !outcome.forumsOverflow; ++r) {
    outcome.forumsOverflow = FindForum(state.ingest.forums, store.records[r].forumName) == 1;
  }
  return outcome;
}

// The three notes are independent and may all appear; the list is empty when the load met nothing
// worth telling.
std::vector<std::string> LoadNotes(const ProgramState& state, const LoadOutcome& outcome) {
  std::vector<std::string> notes;
  if (!outcome.anyLog) notes.push_back("no logs here (AUTOSIG.JAN to AUTOSIG.DEC): the report is empty");
  if (outcome.limitReached) {
    notes.push_back("maximum number of records (" + std::to_string(state.ingest.store.limit) +
                    ") reached while reading " + outcome.stopFile + ", line " + std::to_string(outcome.stopLine) +
                    ": the records before it are reported, the rest of the logs is not read");
  }
  if (outcome.forumsOverflow) {
    notes.push_back("forum limit reached: the forums after the first 99 are counted on CatchAll");
  }
  return notes;
}

}  // namespace tollix
