// The check of the twelve logs and of the names they and the setup file are found by.
#include "export/log_check.h"

#include <algorithm>
#include <dirent.h>
#include <set>

#include "export/check_reader.h"
#include "export/line_check.h"
#include "export/report_values.h"
#include "ingest/forum_table.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "platform/files.h"
#include "platform/names.h"

namespace tollix {

namespace {

enum Finding { kCaseOnly, kShadowed, kNotAFile, kLfOnly, kBareLineFeed, kOverLong, kCtrlZInside, kCtrlZTail,
               kOtherYear, kBeyondForums, kRecordLimit, kReadFailed, kNoLogs };

constexpr std::string_view kMessages[] = {
    "found only without regard to case: read as {}",
    "not read: {} is read instead",
    "not an ordinary file: nothing is read from it",
    "line ends are LF without CR: the whole log is read as one line",
    "a line feed without a carriage return: read as part of this line, with the line after it",
    "longer than 4,094 bytes ({} bytes): gives no record",
    "Ctrl-Z before the end of the log: read as a character of this line, and the reading goes on",
    "Ctrl-Z before the end of the log: what follows it is not read",
    "date {} is of another year than the dates before it ({}): the reports add the years together",
    "forum {} is beyond the 99 that have lines of their own: counted on CatchAll",
    "the record limit ({}) is reached: this line and all after it, in this log and the later ones, are not read",
    "cannot be read past this line: the rest of the log is not read",
    "no logs: none of AUTOSIG.JAN to AUTOSIG.DEC is here",
};

constexpr char kCtrlZ = '\x1A';

struct Located {
  uint32_t line;
  std::string text;  // "FILE:LINE: message"
};

// The findings of one file, kept in line order.
class FileFindings {
 public:
  explicit FileFindings(std::string file) : file_(std::move(file)) {}
  void Add(uint32_t line, Finding finding, std::initializer_list<std::string_view> texts = {}) {
    AddMessage(line, Fill(kMessages[finding], texts));
  }
  void AddMessage(uint32_t line, const std::string& message) {
    found_.push_back({line, file_ + ":" + std::to_string(line) + ": " + message});
  }
  void MoveTo(std::vector<std::string>& findings) {
    std::stable_sort(found_.begin(), found_.end(), [](const Located& a, const Located& b) { return a.line < b.line; });
    for (Located& located : found_) findings.push_back(std::move(located.text));
    found_.clear();
  }
  void MoveTo(FileFindings& other) {
    other.found_.insert(other.found_.end(), found_.begin(), found_.end());
    found_.clear();
  }

 private:
  std::string file_;
  std::vector<Located> found_;
};

std::vector<std::string> DirectoryNames() {
  std::vector<std::string> names;
  if (DIR* directory = ::opendir(".")) {
    while (const dirent* entry = ::readdir(directory)) names.emplace_back(entry->d_name);
    ::closedir(directory);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The name the program finds the file by, when it differs from its own upper-case name, and the
// other entries of the same name but for case, which the program never reads.
void AddNameFindings(const std::vector<std::string>& entries, const std::string& programName,
                     std::vector<std::string>& findings) {
  const std::string found = FindFileName(programName);
  for (const std::string& entry : entries) {
    if (!SameNameIgnoringCase(entry, programName) || entry == programName) continue;
    FileFindings names(entry);
    if (entry == found) {
      names.Add(1, kCaseOnly, {programName});
    } else {
      names.Add(1, kShadowed, {found});
    }
    names.MoveTo(findings);
  }
}

// What is said once for the whole check: the first year met, the forums already named.
struct Seen {
  int firstYear = 0;
  std::set<int> otherYears;
  std::set<Name8> beyondForums;
};

// What the check says of a line that gives a record, besides its fields: its year and its forum.
void CheckRecordLine(const ProgramState& state, std::string_view text, uint32_t number, int year, Seen& seen,
                     FileFindings& findings) {
  if (year != 0 && seen.firstYear == 0) seen.firstYear = year;
  if (year != 0 && year != seen.firstYear && seen.otherYears.insert(year).second) {
    const LogFields fields = SplitLogLine(text);
    findings.Add(number, kOtherYear, {fields[1], std::to_string(seen.firstYear)});
  }
  const Name8 forum = BuildUsageRecord(SplitLogLine(text)).forumName;
  if (FindForum(state.ingest.forums, forum) == 1 && seen.beyondForums.insert(forum).second) {
    std::string quoted(1, '"');
    quoted += NameText(forum);
    quoted += '"';
    findings.Add(number, kBeyondForums, {quoted});
  }
}

// One log, line by line as the program reads it; true when the record limit stopped the reading.
bool CheckMonth(const ProgramState& state, int month, Seen& seen, CheckOutcome& outcome) {
  const std::string found = FindFileName(state.ingest.logFileNames[static_cast<size_t>(month)]);
  FileFindings findings(found);
  FileFindings lineFeeds(found);
  CheckLineReader reader;
  if (!reader.Open(found)) {
    findings.Add(1, kNotAFile);
    findings.MoveTo(outcome.findings);
    outcome.summaries.push_back(found + ": 0 records");
    return false;
  }
  const UsageStore& store = state.ingest.store;
  const bool stopsHere = store.stopReading && store.stopMonth == month;
  bool stopped = false;
  uint32_t records = 0;
  uint32_t lastLine = 0;
  for (CheckLine line; !stopped && reader.Next(line);) {
    lastLine = line.number;
    if (line.overLong) {
      findings.Add(line.number, kOverLong, {std::to_string(line.length)});
      continue;
    }
    const std::string_view text = line.text;
    if (line.last && line.textAfterCtrlZ) findings.Add(line.number, kCtrlZTail);
    if (!line.last && text.find(kCtrlZ) != std::string_view::npos) findings.Add(line.number, kCtrlZInside);
    if (text.find('\n') != std::string_view::npos) lineFeeds.Add(line.number, kBareLineFeed);
    if (IsBlankLogLine(text)) continue;
    if (stopsHere && line.number == store.stopLine) {
      findings.Add(line.number, kRecordLimit, {std::to_string(store.limit)});
      stopped = true;
      continue;
    }
    ++records;
    const LineCheck check = CheckLogLine(text, month, state.setup);
    for (const std::string& message : check.findings) findings.AddMessage(line.number, message);
    CheckRecordLine(state, text, line.number, check.year, seen, findings);
  }
  if (!stopped && reader.readFailed()) findings.Add(lastLine, kReadFailed);
  // A log without a single CR is one line to the program: that says it all, line by line.
  if (reader.carriageReturns() == 0 && reader.lineFeeds() > 0) {
    findings.Add(1, kLfOnly);
  } else {
    lineFeeds.MoveTo(findings);
  }
  findings.MoveTo(outcome.findings);
  outcome.summaries.push_back(found + ": " + std::to_string(records) + " records");
  return stopped;
}

}  // namespace

CheckOutcome CheckLogs(const ProgramState& state) {
  CheckOutcome outcome;
  const std::vector<std::string> entries = DirectoryNames();
  AddNameFindings(entries, state.setup.setupFileName, outcome.findings);
  Seen seen;
  bool anyLog = false;
  for (int month = 1; month <= 12; ++month) {
    const std::string& name = state.ingest.logFileNames[static_cast<size_t>(month)];
    AddNameFindings(entries, name, outcome.findings);
    if (!FileExists(name.c_str())) continue;
    anyLog = true;
    if (CheckMonth(state, month, seen, outcome)) break;
  }
  if (!anyLog) outcome.findings.emplace_back(kMessages[kNoLogs]);
  return outcome;
}

}  // namespace tollix
