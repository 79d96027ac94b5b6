// Whole runs of the program in fresh directories, and the rules they keep.
#include "tools/program_case.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "app/startup.h"
#include "console/printer.h"
#include "console/scripted_terminal.h"
#include "platform/names.h"
#include "program/error_path.h"
#include "tools/key_set.h"
#include "tools/program_rig.h"

namespace tollix::tools {

namespace {

// Plays one case from start to end: its files are made in a directory, the program runs there on
// scripted keys, and the directory before and after is held against the rules. RunProgramCase
// gathers what it sees in RunFacts, and BrokenRules passes that to the Check functions, which add
// sentences to one list, so a run can report several broken rules. ReadCase and WriteCase turn a
// case from and into tagged bytes. Files are named relative to the current directory, which
// belongs to the whole process, so two cases cannot run at once in one process.
constexpr char kFormFeed = 12;  // what the printer gets after every page


namespace fs = std::filesystem;

// The position is the file number of a CaseEntry and the low four bits of its tag, so the order
// must agree with kSetupFile, kCumulativeFile and kPrinterFile, and changing it changes what
// stored cases mean.
constexpr std::array<std::string_view, kCaseFiles> kFileNames = {
    "AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR", "AUTOSIG.APR", "AUTOSIG.MAY",
    "AUTOSIG.JUN", "AUTOSIG.JUL", "AUTOSIG.AUG", "AUTOSIG.SEP", "AUTOSIG.OCT",
    "AUTOSIG.NOV", "AUTOSIG.DEC", "TOLLIX.CNF",  "TOLLIX.CUM",  "TOLLIX.PRN"};

// The one value of the low four bits that the fifteen file numbers leave free.
constexpr uint8_t kKeysTag = 15;
constexpr uint8_t kDirectoryBit = 0x10;
constexpr uint8_t kLowerCaseBit = 0x20;
constexpr uint8_t kSettingsTag = 0x40;
// The largest length that the two length bytes can hold.
constexpr size_t kMaxPart = 0xFFFF;
constexpr uint32_t kBytesPerRecord = 2 * sizeof(UsageRecord);  // as the store reckons free memory
constexpr uint32_t kUsualLimit = 4096;

std::string LowerCase(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// A longer part is cut first, so that the length written always matches the bytes that follow. A
// part of 300 bytes gets the length bytes 0x2C, 0x01.
void AppendPart(std::string& bytes, uint8_t tag, std::string_view part) {
  part = part.substr(0, kMaxPart);
  bytes.push_back(static_cast<char>(tag));
  bytes.push_back(static_cast<char>(part.size() & 0xFF));
  bytes.push_back(static_cast<char>(part.size() >> 8));
  bytes.append(part);
}

void ReadKeys(std::string_view bytes, std::vector<KeyCode>& keys) {
  const std::span<const KeyCode> extended = ExtendedKeys();
  for (size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<uint8_t>(bytes[at]);
    if (byte != 0) {
      keys.push_back(static_cast<KeyCode>(byte));
    } else if (at + 1 < bytes.size()) {
      // The modulo lets any byte choose a key, and relies on the list not being empty. A zero as
      // the very last byte has nothing to choose with and gives no key.
      keys.push_back(extended[static_cast<uint8_t>(bytes[++at]) % extended.size()]);
    }
  }
}

std::string KeyBytes(const std::vector<KeyCode>& keys) {
  const std::span<const KeyCode> extended = ExtendedKeys();
  std::string bytes;
  for (KeyCode key : keys) {
    if (key >= 1 && key <= 255) {
      bytes.push_back(static_cast<char>(key));
      continue;
    }
    // The binary search needs ExtendedKeys in ascending order. The position is written as one
    // byte, so the list must not outgrow 256 keys.
    const auto at = std::lower_bound(extended.begin(), extended.end(), key);
    if (at == extended.end() || *at != key) continue;
    bytes.push_back('\0');
    bytes.push_back(static_cast<char>(at - extended.begin()));
  }
  return bytes;
}

// An empty file and one that cannot be opened both give an empty string.
std::string ReadWhole(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The entry the program means by its upper-case name, as FindFileName finds it: the name itself,
// else the first in byte order that matches it without regard to case, else the name (one it
// would create).
std::string Referent(const Listing& listing, const std::string& upper) {
  if (listing.count(upper)) return upper;
  for (const auto& [name, entry] : listing) {
    if (SameNameIgnoringCase(name, upper)) return name;  // the map is in byte order
  }
  return upper;
}

// The pointer leads into the listing itself, so the listing must outlive it.
const Entry* Find(const Listing& listing, const std::string& name) {
  const auto at = listing.find(name);
  return at == listing.end() ? nullptr : &at->second;
}

bool IsFile(const Entry* entry) { return entry != nullptr && entry->kind == Entry::Kind::File; }

// A view of the record's own memory: the setup passed in must outlive it, so a temporary will not
// do.
std::string_view SetupBytes(const Setup& setup) {
  return std::string_view(reinterpret_cast<const char*>(&setup), sizeof setup);
}

// Which rules apply depends on what stood there before the run: nothing, a directory, a file too
// short for a setup record, or a file with a whole one.
void CheckSetupFile(const RunFacts& facts, std::vector<std::string>& broken) {
  const std::string name = Referent(facts.before, "TOLLIX.CNF");
  const Entry* before = Find(facts.before, name);
  const Entry* after = Find(facts.after, name);
  const std::string_view defaults = SetupBytes(kDefaultSetup);
  const std::string_view atEnd = SetupBytes(facts.setupAtEnd);
  // Both halves are needed: the location says where the program was, the error code that something
  // failed there.
  const bool creationFailed = facts.programLoc == 2 && facts.lastFileError != file_error::kNone;
  if (before == nullptr) {
    if (after == nullptr) {
      if (!creationFailed) broken.push_back(name + " is missing, yet its creation did not fail");
    } else if (!IsFile(after) || (after->bytes != defaults && after->bytes != atEnd)) {
      broken.push_back(name + " was created, but not as the 62 default bytes or the setup the run ended with");
    }
    return;
  }
  if (before->kind == Entry::Kind::Directory) {
    if (!creationFailed) broken.push_back("a directory " + name + " did not fail the creation at location 2");
    return;
  }
  if (!IsFile(before) || !IsFile(after)) return;  // other kinds: left to the rule that nothing else changes
  // 61 bytes cannot fill a setup record, so the start must fail and leave them alone; from 62
  // bytes on the rules below apply.
  if (before->bytes.size() < sizeof(Setup)) {
    if (after->bytes != before->bytes) broken.push_back(name + " of fewer than 62 bytes was changed");
    if (facts.programLoc != 1 || facts.lastFileError != file_error::kInputPastEnd) {
      broken.push_back(name + " of fewer than 62 bytes did not end the start at location 1, Input past end");
    }
    return;
  }
  if (after->bytes.size() != before->bytes.size()) broken.push_back(name + " changed its length");
  // The size is tested first because substr throws when its start lies past the end, as it would
  // for a file cut below 62 bytes.
  if (after->bytes.size() < sizeof(Setup) ||
      std::string_view(after->bytes).substr(sizeof(Setup)) != std::string_view(before->bytes).substr(sizeof(Setup))) {
    broken.push_back(name + " lost bytes past its 62nd");
  }
  // Only two contents are allowed, compared as a whole: a mixture of the old setup and the final
  // one breaks the rule.
  const std::string_view first = std::string_view(after->bytes).substr(0, sizeof(Setup));
  if (first != std::string_view(before->bytes).substr(0, sizeof(Setup)) && first != atEnd) {
    broken.push_back(name + " holds a setup that is neither the one read nor the one the run ended with");
  }
}

void CheckCumulativeFile(const RunFacts& facts, std::vector<std::string>& broken) {
  const std::string name = Referent(facts.before, "TOLLIX.CUM");
  const Entry* before = Find(facts.before, name);
  const Entry* after = Find(facts.after, name);
  // Writing is recognised by a difference from before, so a rewrite with identical bytes counts as
  // not written.
  if (!IsFile(after) || (before != nullptr && *before == *after)) return;  // not written
  if (facts.setupAtEnd.issueFlag != 'Y') broken.push_back(name + " was written without the issue flag");
  if (after->bytes != facts.recordBytes) {
    broken.push_back(name + " is not the " + std::to_string(facts.recordBytes.size() / sizeof(UsageRecord)) +
                     " records held, 26 bytes each");
  }
  constexpr size_t kKey = 22;  // forum name, date and time
  // Starts at the second record and compares each key with the one before it; equal keys are in
  // order. If the record at byte 26 sorts before the one at byte 0, the message names record 26 /
  // 26 + 1 = 2.
  for (size_t at = sizeof(UsageRecord); at + sizeof(UsageRecord) <= after->bytes.size(); at += sizeof(UsageRecord)) {
    if (after->bytes.compare(at, kKey, after->bytes, at - sizeof(UsageRecord), kKey) < 0) {
      broken.push_back(name + " is out of sort order at record " + std::to_string(at / sizeof(UsageRecord) + 1));
      break;
    }
  }
}

void CheckPrinterFile(const RunFacts& facts, std::vector<std::string>& broken) {
  const std::string name = Referent(facts.before, "TOLLIX.PRN");
  const Entry* before = Find(facts.before, name);
  const Entry* after = Find(facts.after, name);
  if (after == nullptr || after->kind != Entry::Kind::File) return;
  if (before != nullptr && before->kind != Entry::Kind::File) return;
  // A file that was not there counts as empty, so everything in the new one must be whole reports.
  const std::string_view old = before != nullptr ? std::string_view(before->bytes) : std::string_view();
  // A file that became shorter fails here too, since its substr is then shorter than the old
  // bytes. The return matters: without the old bytes in front there is no added tail to cut off
  // and check.
  if (std::string_view(after->bytes).substr(0, old.size()) != old) {
    broken.push_back(name + " did not only grow");
    return;
  }
  if (!IsWholePrintJobs(std::string_view(after->bytes).substr(old.size()), kFormFeed)) {
    broken.push_back(name + " grew by something else than whole printed reports");
  }
}

// Nothing appears but the program's own three files under the names it creates them by, nothing
// goes, and nothing changes but those three.
void CheckOtherEntries(const RunFacts& facts, std::vector<std::string>& broken) {
  std::vector<std::string> own;
  // The names come from the listing before the run. If "tollix.cnf" was there, that is the
  // program's own file, and a new "TOLLIX.CNF" beside it is reported as having appeared.
  for (int file : {kSetupFile, kCumulativeFile, kPrinterFile}) own.push_back(Referent(facts.before, CaseFileName(file)));
  for (const auto& [name, entry] : facts.after) {
    if (!facts.before.count(name) && std::find(own.begin(), own.end(), name) == own.end()) {
      broken.push_back(name + " appeared");
    }
  }
  for (const auto& [name, entry] : facts.before) {
    const Entry* after = Find(facts.after, name);
    if (after == nullptr) {
      broken.push_back(name + " went");
    } else if (after->kind != entry.kind) {
      // This holds for the program's own three files as well; only their contents are left to the
      // other checks.
      broken.push_back(name + " changed its kind");
    } else if (std::find(own.begin(), own.end(), name) == own.end() && !(*after == entry)) {
      broken.push_back(name + " was changed");
    }
  }
}

bool IsIndented(std::string_view line) { return line.substr(0, 4) == "    "; }

}  // namespace

// at() throws std::out_of_range for a number outside 0 to 14; a negative one becomes a huge size_t
// and is caught the same way.
std::string CaseFileName(int file) { return std::string(kFileNames.at(static_cast<size_t>(file))); }

ProgramCase ReadCase(std::string_view bytes) {
  ProgramCase programCase;
  for (size_t at = 0; at < bytes.size();) {
    const auto tag = static_cast<uint8_t>(bytes[at]);
    size_t length = 0;
    // Length bytes missing at the end of the input count as zero.
    if (at + 1 < bytes.size()) length = static_cast<uint8_t>(bytes[at + 1]);
    if (at + 2 < bytes.size()) length |= static_cast<size_t>(static_cast<uint8_t>(bytes[at + 2])) << 8;
    // Keeps the position within the input, where substr cannot throw. Every pass moves on by at
    // least the tag byte, so the loop ends for any input.
    at = std::min(at + 3, bytes.size());
    const std::string_view part = bytes.substr(at, length);
    at += part.size();
    if (tag == kSettingsTag) {
      if (part.size() >= 2) {
        // Low byte first: 0x00, 0x10 gives 4,096. When several settings parts occur, the last one
        // of two or more bytes counts.
        programCase.recordLimit =
            static_cast<uint16_t>(static_cast<uint8_t>(part[0]) | static_cast<uint8_t>(part[1]) << 8);
      }
    } else if ((tag & 0x0F) == kKeysTag && (tag & 0xF0) == 0) {
      // Keys are appended, so several key parts join into one run of keys in their order.
      ReadKeys(part, programCase.keys);
    } else if ((tag & 0xC0) == 0 && (tag & 0x0F) < kCaseFiles) {
      // Tag 0x2C, for example, is 0x20 + 12: the setup file under its lower-case name.
      programCase.entries.push_back(
          {tag & 0x0F, (tag & kLowerCaseBit) != 0, (tag & kDirectoryBit) != 0, std::string(part)});
    }
  }
  return programCase;
}

std::string WriteCase(const ProgramCase& programCase) {
  std::string bytes;
  if (programCase.recordLimit != 0) {
    const char settings[2] = {static_cast<char>(programCase.recordLimit & 0xFF),
                              static_cast<char>(programCase.recordLimit >> 8)};
    AppendPart(bytes, kSettingsTag, std::string_view(settings, sizeof settings));
  }
  // The order of the entries is kept, because MakeEntries lets a later one replace an earlier one
  // of the same name.
  for (const CaseEntry& entry : programCase.entries) {
    const auto tag = static_cast<uint8_t>(entry.file | (entry.directory ? kDirectoryBit : 0) |
                                          (entry.lowerCase ? kLowerCaseBit : 0));
    // A directory has no contents, so any bytes its entry carries are not written.
    AppendPart(bytes, tag, entry.directory ? std::string_view() : std::string_view(entry.bytes));
  }
  AppendPart(bytes, kKeysTag, KeyBytes(programCase.keys));
  return bytes;
}

Listing ListDirectory() {
  Listing listing;
  // A directory that cannot be opened gives an empty listing rather than an error.
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return listing;
  while (const dirent* item = ::readdir(directory)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    Entry entry;
    // lstat does not follow symbolic links, so a link is listed as Other even when it leads to a
    // regular file.
    if (::lstat(name.c_str(), &info) != 0) {
      entry.kind = Entry::Kind::Other;
    } else if (S_ISREG(info.st_mode)) {
      entry.bytes = ReadWhole(name);
    } else {
      entry.kind = S_ISDIR(info.st_mode) ? Entry::Kind::Directory : Entry::Kind::Other;
    }
    listing.emplace(name, std::move(entry));
  }
  ::closedir(directory);
  return listing;
}

// Works in two steps: the bytes are split into lines, then one position moves through the lines
// job by job. No bytes at all are zero jobs, and pass.
bool IsWholePrintJobs(std::string_view bytes, char formFeed) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string_view::npos) return false;  // a line without its end
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  const std::string_view formFeedLine(&formFeed, 1);
  size_t at = 0;
  // Moves the shared position past five indented lines, or fails at the first that is missing or
  // not indented.
  const auto heading = [&] {
    for (int i = 0; i < 5; ++i, ++at) {
      if (at == lines.size() || !IsIndented(lines[at])) return false;
    }
    return true;
  };
  while (at < lines.size()) {
    if (!heading()) return false;
    // Counts the report lines since the last heading. Only the blank line leaves this loop with
    // success, so a job that stops before its totals fails.
    for (int pageLines = 0;;) {
      if (at == lines.size()) return false;
      const std::string_view line = lines[at++];
      if (line == " ") {  // the end of the job: the totals line and a form feed
        // The count is checked before either line is read, since the blank line may be the last
        // one there is.
        if (at + 2 > lines.size() || !IsIndented(lines[at]) || lines[at + 1] != formFeedLine) return false;
        at += 2;
        break;
      }
      if (line == formFeedLine) {
        if (!heading()) return false;
        pageLines = 0;
        continue;
      }
      // The 45th report line of a page passes and the 46th fails; a form feed and a new heading
      // start the count again.
      if (!IsIndented(line) || ++pageLines > 45) return false;
    }
  }
  return true;
}

std::vector<std::string> BrokenRules(const RunFacts& facts) {
  std::vector<std::string> broken;
  if (facts.ending == Ending::Other) broken.push_back("the run ended otherwise: " + facts.endingText);
  CheckOtherEntries(facts, broken);
  CheckSetupFile(facts, broken);
  CheckCumulativeFile(facts, broken);
  CheckPrinterFile(facts, broken);
  if (facts.lowestFreeDescriptorAfter != facts.lowestFreeDescriptorBefore) {
    broken.push_back("a descriptor was left open");
  }
  return broken;
}

RunDirectories::RunDirectories() {
  const char* fromEnvironment = std::getenv("TMPDIR");
  std::error_code failed;
  fs::path base = fromEnvironment != nullptr && *fromEnvironment != '\0' ? fs::path(fromEnvironment) : fs::path();
  // A directory in memory where there is one: every run syncs its new setup file.
  if (base.empty()) base = fs::is_directory("/dev/shm", failed) ? fs::path("/dev/shm") : fs::temp_directory_path();
  // The path is made absolute because runs change the current directory, and a relative TMPDIR
  // would then lead elsewhere on removal. mkdtemp writes the chosen name over the six X's, so it
  // needs a string it can modify.
  std::string pattern = (fs::absolute(base) / "tollix-runs-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  root_ = pattern;
}

RunDirectories::~RunDirectories() {
  std::error_code ignored;
  // The error-code form is used because an exception leaving a destructor would end the process.
  fs::remove_all(root_, ignored);
}

// The reference is to run_ itself, so the next Fresh or Remove changes what the caller holds. The
// path is the same each time; only the directory is new. Failing to create it throws.
const fs::path& RunDirectories::Fresh() {
  Remove();
  run_ = root_ / "run";
  fs::create_directory(run_);
  return run_;
}

void RunDirectories::Remove() {
  // Lets Remove be called before the first Fresh, or twice in a row.
  if (run_.empty()) return;
  std::error_code ignored;
  fs::remove_all(run_, ignored);
  run_.clear();
}

namespace {

// open gives the lowest free number, so if a run leaves that one in use, the same probe afterwards
// gives a higher one. The probe closes its own descriptor, or it would disturb the next.
int LowestFreeDescriptor() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd;
}

void MakeEntries(const std::vector<CaseEntry>& entries) {
  for (const CaseEntry& entry : entries) {
    const std::string upper = CaseFileName(entry.file);
    const std::string name = entry.lowerCase ? LowerCase(upper) : upper;
    std::error_code ignored;
    // Clears whatever an earlier entry made under this name, so a file can replace a directory and
    // the other way round.
    fs::remove_all(name, ignored);
    if (entry.directory) {
      fs::create_directory(name, ignored);
      continue;
    }
    std::ofstream out(name, std::ios::binary);
    out.write(entry.bytes.data(), static_cast<std::streamsize>(entry.bytes.size()));
  }
}

// The program on the case's keys, to its end.
void Run(const ProgramCase& programCase, RunFacts& facts) {
  ScriptedTerminal terminal;
  // All keys are queued before the program starts; those past kMostKeys are dropped.
  for (size_t i = 0; i < programCase.keys.size() && i < kMostKeys; ++i) terminal.Type(programCase.keys[i]);
  FilePrinter printer;
  const auto rig = std::make_unique<ProgramRig>(terminal, printer);
  ProgramState& state = rig->state;
  // The limit is set through the memory the program believes is free: at 26 bytes a record, 4,096
  // records give 4,096 * 52 = 212,992 bytes. It must be in place before RunProgram starts.
  rig->system.freeMemory = (programCase.recordLimit != 0 ? programCase.recordLimit : kUsualLimit) * kBytesPerRecord;
  // Both expected endings arrive as exceptions. A plain return from RunProgram sets nothing, so
  // the ending stays Other and BrokenRules reports it.
  try {
    RunProgram(state);
  } catch (const ProgramExit&) {
    facts.ending = Ending::ProgramExit;
  } catch (const KeysExhausted&) {
    facts.ending = Ending::KeysRanOut;
  } catch (const std::exception& e) {
    facts.endingText = e.what();
  } catch (...) {
    facts.endingText = "something that is no exception";
  }
  // The rig lives outside the try block, so the state can still be read after an exception has
  // ended the run.
  facts.setupAtEnd = state.setup.record;
  const UsageStore& store = state.ingest.store;
  const size_t held = store.RecordsHeld();
  // Records count from 1, so the copy starts at records[1] and leaves out entry 0. With none held
  // the bytes stay empty.
  if (held > 0) facts.recordBytes.assign(reinterpret_cast<const char*>(&store.records[1]), held * sizeof(UsageRecord));
  facts.programLoc = state.errors.programLoc;
  facts.lastFileError = state.errors.lastFileError;
}

}  // namespace

RunResult RunProgramCase(const ProgramCase& programCase, const fs::path& directory) {
  RunResult result;
  RunFacts& facts = result.facts;
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  facts.lowestFreeDescriptorBefore = LowestFreeDescriptor();
  MakeEntries(programCase.entries);
  // Listed after the case's files are made and before the program starts, so that every difference
  // from the later listing is the program's doing.
  facts.before = ListDirectory();
  Run(programCase, facts);
  facts.after = ListDirectory();
  // Taken in the same way as before the run, with both listings closed again, so that only
  // descriptors left by the run make a difference.
  facts.lowestFreeDescriptorAfter = LowestFreeDescriptor();
  fs::current_path(previous);
  result.broken = BrokenRules(facts);
  return result;
}

}  // namespace tollix::tools
