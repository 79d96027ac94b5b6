// tollix-report's start-up: the program's own steps, in its order.
#include "tollix_report/report_load.h"

#include "config/setup_file.h"
#include "ingest/usage_store.h"
#include "platform/files.h"
#include "platform/names.h"
#include "program/error_path.h"
#include "program/start_values.h"

namespace tollix {

namespace {

// The load's notices kept for standard error, where the program shows them and waits.
class KeptNotices : public LoadNotices {
 public:
  explicit KeptNotices(LoadOutcome& outcome) : outcome_(outcome) {}
  void LoadStarted(const UsageStore&) override {}
  void RecordsCounted(const UsageStore&) override {}
  void StoreFull(const UsageStore& store, int month) override {
    outcome_.limitReached = true;
    outcome_.stopMonth = month;
    outcome_.stopLine = store.stopLine;
  }
  void ForumLimit() override { outcome_.forumsOverflow = true; }

 private:
  LoadOutcome& outcome_;
};

}  // namespace

LoadOutcome LoadForReport(ReportRun& state) {
  LoadOutcome outcome;
  FillPrintTitle(state.texts, state.system);
  state.ingest.forums = ForumTable{};
  outcome.setupName = FindFileName(state.setup.setupFileName);
  if (!ReadSetupWithoutCreating(state.setup, state.texts, state.errors)) {
    outcome.setupUsable = false;
    outcome.setupProblem = ErrorMessage(state.errors.lastFileError);
    return outcome;
  }
  for (size_t month = 1; month <= 12; ++month) {
    if (FileExists(state.ingest.logFileNames[month].c_str())) outcome.anyLog = true;
  }
  KeptNotices notices(outcome);
  LoadUsage(state.ingest, state.system, notices);
  if (outcome.limitReached) {
    outcome.stopFile = FindFileName(state.ingest.logFileNames[static_cast<size_t>(outcome.stopMonth)]);
  }
  return outcome;
}

std::vector<std::string> LoadNotes(const ReportRun& state, const LoadOutcome& outcome) {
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
