// One whole run of the program on files and keys of the caller's choosing, each in a fresh
// directory, and the rules every run keeps: what the whole-program fuzz target and its tests share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "program/program_state.h"

namespace tollix::tools {

// The files a case can put into the directory: the twelve logs, then the program's three files.
inline constexpr int kCaseFiles = 15;
inline constexpr int kSetupFile = 12;
inline constexpr int kCumulativeFile = 13;
inline constexpr int kPrinterFile = 14;
// The name of each, in upper case: "AUTOSIG.JAN" .. "AUTOSIG.DEC", "TOLLIX.CNF", "TOLLIX.CUM",
// "TOLLIX.PRN".
std::string CaseFileName(int file);

struct CaseEntry {
  int file = 0;            // 0-14, as above
  bool lowerCase = false;  // named in lower case, so that the program finds it without regard to case
  bool directory = false;  // a directory of that name instead of a file
  std::string bytes;       // of a file
};

// The keys of a case that are typed: the screen is drawn whole for each key, and longer runs only
// repeat what shorter ones reach.
inline constexpr size_t kMostKeys = 200;

struct ProgramCase {
  std::vector<CaseEntry> entries;  // a later entry of the same name replaces an earlier one
  std::vector<KeyCode> keys;       // typed one by one as the program waits for them, up to kMostKeys
  // The store's limit, from free memory (32,766 and more: the program's full limit); 0 for 4,096,
  // more than a case's logs hold, so that no run makes the store larger than it needs.
  uint16_t recordLimit = 0;
};

// A case as bytes, in parts that any bytes make: a tag byte, a length of two bytes (low byte
// first) and that many bytes (the last part may be cut short). Tag 0-14 a file, +0x10 a
// directory, +0x20 the name in lower case; 15 keys; 0x40 the settings (the record limit in two
// bytes; any bytes after them are passed over); any other tag is passed over. Keys are one
// byte each, a character 1-255, or 0 and a byte choosing one of ExtendedKeys (modulo their number).
ProgramCase ReadCase(std::string_view bytes);
// The bytes of a case, which ReadCase reads back as it was. Keys outside the key set are left out.
std::string WriteCase(const ProgramCase& programCase);

// One entry of a directory as the rules see it.
struct Entry {
  enum class Kind { File, Directory, Other };
  Kind kind = Kind::File;
  std::string bytes;  // of a file
  bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;
// The entries of the current directory.
Listing ListDirectory();

enum class Ending { ProgramExit, KeysRanOut, Other };

// What the rules look at once a run is over.
struct RunFacts {
  Ending ending = Ending::Other;
  std::string endingText;  // what another ending said
  Listing before;
  Listing after;
  Setup setupAtEnd{};       // the setup record the run ended with
  std::string recordBytes;  // the store's records 1 to count, as bytes
  int16_t programLoc = 0;
  FileError lastFileError = 0;
  int lowestFreeDescriptorBefore = -1;
  int lowestFreeDescriptorAfter = -1;
};

// The rules, each broken one as a sentence: the run ends through the program's own exit or when
// the keys run out; TOLLIX.CNF shorter than 62 bytes is left as it was, one of 62 bytes or more
// keeps its length and its bytes past 62, one the run created is exactly the 62 default bytes
// (or, after a save, the setup the run ended with), and it is missing only where its creation
// failed; TOLLIX.CUM, when written, is the records held, 26 bytes each, in sort order; TOLLIX.PRN
// only grows, by whole printed reports; no other file appears or changes; no descriptor is left
// open.
std::vector<std::string> BrokenRules(const RunFacts& facts);

// True when the bytes are nothing but whole print jobs: pages of the five heading lines and up to
// 45 report lines, a form feed line between pages, the blank line, the totals line and a form feed
// line at the end; every line indented by four blanks (but the blank and the form feed lines) and
// ended by CR LF.
bool IsWholePrintJobs(std::string_view bytes, char formFeed);

// A directory of its own for each run, under a temporary root of this process (in TMPDIR, else
// /dev/shm, else the system's temporary directory), removed by its absolute path.
class RunDirectories {
 public:
  RunDirectories();
  ~RunDirectories();
  RunDirectories(const RunDirectories&) = delete;
  RunDirectories& operator=(const RunDirectories&) = delete;
  // A fresh, empty directory (the last one is removed first).
  const std::filesystem::path& Fresh();
  // Removes the last directory given.
  void Remove();

 private:
  std::filesystem::path root_;
  std::filesystem::path run_;
};

struct RunResult {
  RunFacts facts;
  std::vector<std::string> broken;
};

// Makes the case's files in the directory, runs the whole program there (start-up, the menu
// and whatever the keys do) on the scripted terminal with the real printer, and checks the rules.
// The current directory is the same afterwards.
RunResult RunProgramCase(const ProgramCase& programCase, const std::filesystem::path& directory);

}  // namespace tollix::tools
