// The check of the twelve logs and of the names they and the setup file are found by.
#include "tollix_report/log_check.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>

#include "tollix_report/check_reader.h"
#include "tollix_report/line_check.h"
#include "tollix_report/report_values.h"
#include "base/utf8.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "model/ingest_state.h"
#include "platform/names.h"

namespace tollix {

namespace {

enum Finding { kCaseOnly, kShadowed, kNotAFile, kLfOnly, kBareLineFeed, kOverLong, kCtrlZInside, kCtrlZTail,
               kOtherYear, kBeyondForums, kRecordLimit, kCannotOpen, kReadFailed, kNoLogs, kByteOrderMark, kUtf8Text,
               kLowerCaseFree };

constexpr std::string_view kMessages[] = {
    "found only without regard to case: read as {}",
    "not read: {} is read instead",
    "not an ordinary file: nothing is read from it",
    "line ends are LF without CR: the whole log is read as one line (convert the line ends to CR LF, "
    "for example with unix2dos)",
    "a line feed without a carriage return: read as part of this line, with the line after it",
    "longer than 4,094 bytes ({} bytes): gives no record",
    "Ctrl-Z before the end of the log: read as a character of this line, and the reading goes on",
    "Ctrl-Z before the end of the log: what follows it is not read",
    "date {} is of another year than the dates before it ({}): the reports add the years together",
    "forum {} is beyond the 99 that have lines of their own: counted on CatchAll",
    "the record limit ({}) is reached: this line and all after it, in this log and the later ones, are not read",
    "cannot be read: {}",
    "cannot be read past this line: {}",
    "no logs: none of AUTOSIG.JAN to AUTOSIG.DEC is here",
    "a UTF-8 byte order mark: TOLLIX reads code page 437 and takes it for {} at the start of the date "
    "(save the log without the mark)",
    "UTF-8 text: TOLLIX reads code page 437 and takes \"{}\" for {} {} (the first such line of this log)",
    "free forum {} has lower-case letters: no forum of a log can match it",
};

constexpr std::string_view kOtherBaudNote = "baud {} is neither Baud 1 ({}) nor Baud 2 ({}): {}, priced at Rate 2";
constexpr char32_t kByteOrderMarkCharacter = U'\uFEFF';

constexpr char kCtrlZ = '\x1A';

struct Located {
  uint32_t line;
  std::string text;  // "FILE:LINE: message", or "FILE:LINE: note: " for a note of a baud
  bool note = false;
  int baud = -1;  // a note whose message waits for the count of its baud over all logs
};

// The diagnostics of all files, in order, with the notes whose counts come last.
struct Staged {
  std::vector<Located> diagnostics;
};

// The findings of one file, kept in line order.
class FileFindings {
 public:
  explicit FileFindings(std::string file) : file_(std::move(file)) {}
  void Add(uint32_t line, Finding finding, std::initializer_list<std::string_view> texts = {}) {
    AddMessage(line, Fill(kMessages[finding], texts));
  }
  void AddMessage(uint32_t line, const std::string& message) {
    found_.push_back({line, Prefix(line) + message});
  }
  // The note of a baud of neither class, at its first place; its message is written once every
  // log is read.
  void AddBaudNote(uint32_t line, uint16_t baud) { found_.push_back({line, Prefix(line) + "note: ", true, baud}); }
  void MoveTo(Staged& staged) {
    std::stable_sort(found_.begin(), found_.end(), [](const Located& a, const Located& b) { return a.line < b.line; });
    for (Located& located : found_) staged.diagnostics.push_back(std::move(located));
    found_.clear();
  }
  void MoveTo(FileFindings& other) {
    other.found_.insert(other.found_.end(), found_.begin(), found_.end());
    found_.clear();
  }

 private:
  std::string Prefix(uint32_t line) const { return file_ + ":" + std::to_string(line) + ": "; }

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

// The name the program finds the file by (`found`, none when it finds none), when it differs
// from its own upper-case name, and the other entries of the same name but for case, which the
// program never reads. For a log, `ordinaryOnly`: an entry that is no ordinary file is said to
// be read by nothing.
void AddNameFindings(const std::vector<std::string>& entries, const std::string& programName,
                     const std::optional<std::string>& found, bool ordinaryOnly, std::string_view directory,
                     Staged& findings) {
  for (const std::string& entry : entries) {
    if (!SameNameIgnoringCase(entry, programName)) continue;
    FileFindings names(InDirectory(directory, entry));
    struct stat info;
    if (ordinaryOnly && (::stat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode))) {
      names.Add(1, kNotAFile);
    } else if (entry == programName) {
      continue;
    } else if (entry == found) {
      names.Add(1, kCaseOnly, {programName});
    } else if (found) {
      names.Add(1, kShadowed, {*found});
    }
    names.MoveTo(findings);
  }
}

// A free forum of TOLLIX.CNF with a letter a to z never matches: the logs' forums are upper case.
void AddFreeForumFindings(const ReportRun& state, std::string_view directory, Staged& findings) {
  FileFindings setup(InDirectory(directory, FindFileName(state.setup.setupFileName)));
  for (const Name8& forum : state.setup.freeForums) {
    if (std::any_of(forum.begin(), forum.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
      setup.Add(1, kLowerCaseFree, {NameText(forum)});
    }
  }
  setup.MoveTo(findings);
}

// What is said once for the whole check: the first year met, the forums already named, and how
// many records have each baud of neither class.
struct Seen {
  int firstYear = 0;
  std::set<int> otherYears;
  std::set<Name8> beyondForums;
  std::map<uint16_t, uint64_t> otherBauds;
};

// The first character written in UTF-8 beyond ASCII from `from` on, as the bytes that hold it;
// empty when there is none. The decoding itself is DecodeUtf8's alone.
std::string_view FirstUtf8Character(std::string_view text, size_t from) {
  for (size_t at = from; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) < 0x80) continue;
    const Utf8Character character = DecodeUtf8(text.substr(at));
    if (character.status == Utf8Character::Status::Whole && character.length > 1) {
      return text.substr(at, character.length);
    }
  }
  return {};
}

// A log's first line that starts with a byte order mark, and its first line with other UTF-8
// text: both said once a log.
void CheckEncoding(std::string_view text, uint32_t number, bool& utf8Seen, FileFindings& findings) {
  size_t from = 0;
  if (number == 1) {
    const Utf8Character first = DecodeUtf8(text);
    if (first.status == Utf8Character::Status::Whole && first.character == kByteOrderMarkCharacter) {
      findings.Add(number, kByteOrderMark, {Quoted(text.substr(0, first.length))});
      from = first.length;
    }
  }
  if (utf8Seen) return;
  const std::string_view character = FirstUtf8Character(text, from);
  if (character.empty()) return;
  utf8Seen = true;
  findings.Add(number, kUtf8Text, {character, Counted(character.size(), "character", "characters"), Quoted(character)});
}

// What the check says of a line that gives a record, besides its fields: its year and its forum.
void CheckRecordLine(const ReportRun& state, std::string_view text, uint32_t number, int year, Seen& seen,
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

// One log, found as the program finds it, line by line as the program reads it; true when the
// record limit stopped the reading.
bool CheckMonth(const ReportRun& state, int month, const std::string& found, std::string_view directory, Seen& seen,
                Staged& staged, CheckOutcome& outcome) {
  const std::string shown = InDirectory(directory, found);
  FileFindings findings(shown);
  FileFindings lineFeeds(shown);
  CheckLineReader reader;
  if (!reader.Open(found)) {
    findings.Add(1, kCannotOpen, {std::strerror(reader.error())});
    findings.MoveTo(staged);
    outcome.summaries.push_back(shown + ": 0 records");
    return false;
  }
  bool utf8Seen = false;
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
    CheckEncoding(text, line.number, utf8Seen, findings);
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
    if (check.otherBaud && seen.otherBauds[*check.otherBaud]++ == 0) findings.AddBaudNote(line.number, *check.otherBaud);
  }
  if (!stopped && reader.readFailed()) {
    const std::string reason = std::strerror(reader.error());
    if (lastLine == 0) {
      findings.Add(1, kCannotOpen, {reason});
    } else {
      findings.Add(lastLine, kReadFailed, {reason});
    }
  }
  // A log without a single CR is one line to the program: that says it all, line by line.
  if (reader.carriageReturns() == 0 && reader.lineFeeds() > 0) {
    findings.Add(1, kLfOnly);
  } else {
    lineFeeds.MoveTo(findings);
  }
  findings.MoveTo(staged);
  outcome.summaries.push_back(shown + ": " + Counted(records, "record", "records"));
  return stopped;
}

}  // namespace

CheckOutcome CheckLogs(const ReportRun& state, std::string_view directory) {
  CheckOutcome outcome;
  Staged staged;
  const std::vector<std::string> entries = DirectoryNames();
  AddNameFindings(entries, state.setup.setupFileName, FindFileName(state.setup.setupFileName), false, directory,
                  staged);
  AddFreeForumFindings(state, directory, staged);
  Seen seen;
  bool anyLog = false;
  for (int month = 1; month <= 12; ++month) {
    const std::string& name = state.ingest.logFileNames[static_cast<size_t>(month)];
    const std::optional<std::string> found = FindOrdinaryFile(name);
    AddNameFindings(entries, name, found, true, directory, staged);
    if (!found) continue;
    anyLog = true;
    if (CheckMonth(state, month, *found, directory, seen, staged, outcome)) break;
  }
  if (!anyLog) {
    const std::string place = directory.empty() ? std::string() : std::string(directory) + ": ";
    staged.diagnostics.push_back({0, place + std::string(kMessages[kNoLogs])});
  }
  for (Located& located : staged.diagnostics) {
    if (located.baud >= 0) {
      const auto baud = static_cast<uint16_t>(located.baud);
      located.text += Fill(kOtherBaudNote, {std::to_string(baud), BaudText(state.setup.baud1), BaudText(state.setup.baud2),
                                            Counted(seen.otherBauds[baud], "record", "records")});
    }
    (located.note ? outcome.notes : outcome.findings) += 1;
    outcome.diagnostics.push_back({std::move(located.text), located.note});
  }
  return outcome;
}

std::string CountLine(const CheckOutcome& outcome) {
  return Counted(outcome.findings, "finding", "findings") + ", " + Counted(outcome.notes, "note", "notes");
}

}  // namespace tollix
