// tollix-report's start-up: the program's own steps, in its order.
#include "tollix_report/report_load.h"

#include <cstring>

#include "config/setup_file.h"
#include "ingest/log_lines.h"
#include "ingest/usage_store.h"
#include "platform/names.h"
#include "program/error_path.h"
#include "program/start_values.h"

namespace tollix {

namespace {

// The load's notices kept for standard error, where the program shows them and waits.
class KeptNotices : public LoadNotices {
 public:
  // The outcome is held by reference and filled while the load runs, so it must outlive this
  // object.
  explicit KeptNotices(LoadOutcome& outcome) : outcome_(outcome) {}
  void LoadStarted(const UsageStore&) override {}
  void RecordsCounted(const UsageStore&) override {}
  // Remembers where the reading stopped. LogDone compares its log's month with the one kept here,
  // so it can name the file only if this call came first.
  void StoreFull(const UsageStore& store, int month) override {
    outcome_.limitReached = true;
    outcome_.stopMonth = month;
    outcome_.stopLine = store.stopLine;
  }
  void ForumLimit() override { outcome_.forumsOverflow = true; }
  void LogDone(const LogReading& reading) override {
    outcome_.logs.push_back({.month = reading.month,
                             .name = std::string(reading.name),
                             .error = reading.error,
                             .overLongLines = reading.overLongLines,
                             .lfLineEnds = reading.bareLineFeed && !reading.crLfLineEnd});
    // stopMonth stays 0 until the store is full, and 0 is no month from 1 to 12, so the logs read
    // before that leave stopFile empty.
    if (reading.month == outcome_.stopMonth) outcome_.stopFile = reading.name;
  }

 private:
  LoadOutcome& outcome_;
};

static_assert(kLongestLogLine == 4094, "the text of a cause below names the longest line");

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

}  // namespace

LoadOutcome LoadSetupForReport(ReportRun& state) {
  LoadOutcome outcome;
  FillPrintTitle(state.texts, state.system);
  state.ingest.forums = ForumTable{};
  outcome.setupName = FindFileName(state.setup.setupFileName);
  if (!ReadSetupWithoutCreating(state.setup, state.texts, state.errors)) {
    outcome.setupUsable = false;
    outcome.setupProblem = ErrorMessage(state.errors.lastFileError);
  }
  return outcome;
}

LoadOutcome LoadForReport(ReportRun& state) {
  LoadOutcome outcome = LoadSetupForReport(state);
  // An unusable setup ends the load before the logs are read, which leaves the list of logs empty.
  if (!outcome.setupUsable) return outcome;
  KeptNotices notices(outcome);
  LoadUsage(state.ingest, state.system, notices);
  if (outcome.limitReached) {
    // Only the months after the stop are looked at: with a stop in month 10, the files of 11 and
    // 12 are searched for and those found are named. A stop in month 12 leaves nothing to search.
    for (int month = outcome.stopMonth + 1; month <= 12; ++month) {
      if (FindOrdinaryFile(state.ingest.logFileNames[static_cast<size_t>(month)])) {
        outcome.unreadMonths.push_back(state.texts.monthNames[static_cast<size_t>(month)]);
      }
    }
  }
  return outcome;
}

std::string InDirectory(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // Without a directory no slash is added, as that would turn the name into a path from the root.
  // Both "logs" and "logs/" give "logs/AUTOSIG.OCT".
  if (!path.empty() && path.back() != '/') path += '/';
  return path += name;
}

std::vector<std::string> IncompleteReading(const ReportRun& state, const LoadOutcome& outcome,
                                           std::string_view directory) {
  std::vector<std::string> causes;
  // With an unusable setup the logs were not come to, so the cause "no logs" below would be
  // misleading; the fault is told by setupProblem instead.
  if (!outcome.setupUsable) return causes;
  if (outcome.logs.empty()) causes.push_back(directory.empty() ? "no logs" : std::string(directory) + ": no logs");
  for (const LogOutcome& log : outcome.logs) {
    const std::string name = InDirectory(directory, log.name) + ": ";
    // These tests do not exclude each other: one log can give several causes, such as its LF line
    // ends and the record limit.
    if (log.lfLineEnds) causes.push_back(name + "line ends are LF without CR");
    if (log.overLongLines > 0) {
      causes.push_back(name + std::to_string(log.overLongLines) +
                       (log.overLongLines == 1 ? " line" : " lines") + " longer than 4,094 bytes gave no record");
    }
    if (log.error != 0) causes.push_back(name + "cannot be read: " + std::strerror(log.error));
    // The limit is told along with the log it was met in, which keeps the causes in month order.
    if (outcome.limitReached && log.month == outcome.stopMonth) {
      std::string limit = name + "the record limit (" + std::to_string(state.ingest.store.limit) +
                          ") stopped the reading at line " + std::to_string(outcome.stopLine);
      if (!outcome.unreadMonths.empty()) limit += "; " + Joined(outcome.unreadMonths) + " not read";
      causes.push_back(std::move(limit));
    }
  }
  return causes;
}

std::vector<std::string> LoadNotes(const LoadOutcome& outcome) {
  std::vector<std::string> notes;
  if (outcome.forumsOverflow) notes.emplace_back(kForumLimitNote);
  return notes;
}

}  // namespace tollix
