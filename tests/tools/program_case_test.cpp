// The rules of a whole run, as the whole-program fuzz target checks them, on small hand-made
// cases; and the rules themselves, each shown to catch what it is there for.
#include "tools/program_case.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/key_set.h"

namespace tollix::tools {
namespace {

// Runs the whole program on small sets of files and keys and checks the facts of each run against
// the rules. One table of cases serves several tests: they are run for their endings, looked into
// for the files they leave, and written to bytes and read back. Other tests run the stored corpus
// through the same rules, spoil the facts of a good run to see each fault caught, and try the
// check of printed reports on text made by hand. Log files are numbered by month from 0, so March
// is 2.
constexpr int kJan = 0, kMar = 2;
// The later date and the later name come first, so a file in sort order cannot simply follow the
// order of the log.
const std::string kLine1 = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n";
const std::string kLine2 = "03-14-1994,9600,T10:00:00,READ,2.0,ALPHA\r\n";
// Minutes without a digit before the point, and a forum name in lower case.
const std::string kLine3 = "01-02-1994,300,T23:59:59,READ,.5,zebra\r\n";
// 22 characters and 40 blanks make the 62 bytes of a full setup; a shorter file is a case of its
// own below.
const std::string kDefaultBytes = "NM 2400 960012.8022.80" + std::string(40, ' ');
// Differs from the default in its first byte alone, the issue flag.
const std::string kIssueBytes = "YM 2400 960012.8022.80" + std::string(40, ' ');

// Parentheses, not braces: braces would make a list of two elements, the count and the key.
std::vector<KeyCode> Repeat(KeyCode key, int times) { return std::vector<KeyCode>(static_cast<size_t>(times), key); }

std::vector<KeyCode> Join(std::initializer_list<std::vector<KeyCode>> parts) {
  std::vector<KeyCode> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Fifty forums of March, so that a printed report takes two pages.
std::string FiftyForums() {
  std::string log;
  // Fifty lines are more than the 45 that fit a page. Counting from 100 gives fifty different
  // names, F100 to F149.
  for (int i = 0; i < 50; ++i) log += "03-15-1994,2400,T14:05:33,READ,1.0,F" + std::to_string(100 + i) + "\r\n";
  return log;
}

// Change Setup, every text field kept, Display kept, Issue set to Yes.
const std::vector<KeyCode> kSetIssueYes =
    Join({Repeat(KeyDown, 4), {KeyEnter}, Repeat(KeyEnter, 10), {KeyDown, KeyEnter}});

struct Case {
  const char* what;
  ProgramCase programCase;
  Ending ending;
};

// The order matters: TheCasesMakeTheFilesTheyAreAbout picks cases by index, so new ones belong at
// the end. An entry gives the file, whether its name is in lower case, whether it is a directory,
// and its bytes. After entries and keys a case may set a record limit, as the one with three lines
// and a limit of 2 does.
std::vector<Case> Cases() {
  return {
      {"nothing here, ESC quits at once", {{}, {KeyEsc}}, Ending::ProgramExit},
      {"no keys at all: the menu waits", {{}, {}}, Ending::KeysRanOut},
      {"the issue flag: TOLLIX.CUM written in sort order",
       {{{kMar, false, false, kLine1 + kLine2}, {kJan, false, false, kLine3}, {kSetupFile, false, false, kIssueBytes}},
        {KeyEsc}},
       Ending::ProgramExit},
      {"Issue set on the setup screen, then QUIT saves and writes",
       {{{kMar, false, false, kLine1 + kLine2}}, Join({kSetIssueYes, {KeyEsc}})},
       Ending::ProgramExit},
      {"a report printed twice onto a TOLLIX.PRN already there",
       {{{kMar, false, false, kLine1 + kLine2}, {kPrinterFile, false, false, "an older report\r\n"}},
        {KeyEnter, 'P', KeyDown, KeyDown, KeyDown, KeyEnter, 'p', KeyEsc}},
       Ending::ProgramExit},
      {"a printed report of two pages",
       {{{kMar, false, false, FiftyForums()}}, {KeyEnter, KeyEnter, KeyEnter, 'P', KeyEnter}},
       Ending::KeysRanOut},
      {"TOLLIX.CNF of fewer than 62 bytes: location 1", {{{kSetupFile, false, false, "NM 2400"}}, {KeyEnter}},
       Ending::ProgramExit},
      {"an empty TOLLIX.CNF", {{{kSetupFile, false, false, ""}}, {}}, Ending::KeysRanOut},
      {"TOLLIX.CNF with a tail, changed and saved",
       {{{kSetupFile, false, false, kDefaultBytes + "tail"}, {kMar, false, false, kLine1}},
        Join({Repeat(KeyDown, 4), {KeyEnter, '1', '2', KeyEnter}, Repeat(KeyEnter, 10), {KeyEsc}})},
       Ending::ProgramExit},
      {"a directory TOLLIX.CNF: location 2", {{{kSetupFile, false, true, ""}}, {KeyEnter}}, Ending::ProgramExit},
      {"a directory tollix.cnf, found by its name in lower case",
       {{{kSetupFile, true, true, ""}}, {KeyEnter}},
       Ending::ProgramExit},
      {"a tollix.cnf in lower case is read and saved in place",
       {{{kSetupFile, true, false, kIssueBytes}, {kMar, true, false, kLine1}}, {KeyEsc}},
       Ending::ProgramExit},
      {"a directory TOLLIX.CUM: location 4",
       {{{kSetupFile, false, false, kIssueBytes}, {kCumulativeFile, false, true, ""}}, {KeyEsc, KeyEnter}},
       Ending::ProgramExit},
      {"a directory TOLLIX.PRN: the print notice",
       {{{kMar, false, false, kLine1}, {kPrinterFile, false, true, ""}}, {KeyEnter, 'P', KeyEnter, KeyEsc}},
       Ending::ProgramExit},
      {"a directory in a log's place", {{{kMar, false, true, ""}, {kJan, false, false, kLine3}}, {KeyEnter, KeyEsc, KeyEsc}},
       Ending::ProgramExit},
      {"the record limit reached", {{{kMar, false, false, kLine1 + kLine2 + kLine1}}, {KeyEnter, KeyEsc}, 2},
       Ending::ProgramExit},
      {"the months report over two logs", {{{kMar, false, false, kLine1 + kLine2}, {kJan, false, false, kLine3}},
                                           {KeyDown, KeyDown, KeyDown, KeyEnter, KeyEnter, KeyEsc}},
       Ending::ProgramExit},
      {"every extended key in the menu and the windows",
       {{{kMar, false, false, kLine1}},
        Join({std::vector<KeyCode>(ExtendedKeys().begin(), ExtendedKeys().end())})},
       Ending::KeysRanOut},
  };
}

TEST(ProgramCase, EveryHandMadeCaseKeepsTheRules) {
  RunDirectories directories;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const RunResult result = RunProgramCase(c.programCase, directories.Fresh());
    // Not an ASSERT, so that the broken rules are still listed when the ending is wrong.
    EXPECT_EQ(result.facts.ending, c.ending) << result.facts.endingText;
    for (const std::string& rule : result.broken) ADD_FAILURE() << rule;
  }
}

// The whole-program fuzz target's regression corpus: the cases above, and every input that once
// broke a rule.
TEST(ProgramCase, EveryInputOfTheRegressionCorpusKeepsTheRules) {
  RunDirectories directories;
  size_t inputs = 0;
  for (const std::filesystem::directory_entry& input : std::filesystem::directory_iterator(TOLLIX_PROGRAM_CORPUS_DIR)) {
    SCOPED_TRACE(input.path().filename().string());
    std::ifstream in(input.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const RunResult result = RunProgramCase(ReadCase(bytes), directories.Fresh());
    for (const std::string& rule : result.broken) ADD_FAILURE() << rule;
    ++inputs;
  }
  // Without this an empty corpus directory would pass; it must hold at least as many inputs as
  // there are cases above.
  EXPECT_GE(inputs, Cases().size());
}

// The cases show what they are about: the files each one is there to make.
TEST(ProgramCase, TheCasesMakeTheFilesTheyAreAbout) {
  RunDirectories directories;
  const std::vector<Case> cases = Cases();
  // Runs the case anew on each call. The lambda returns by value, so the files outlive the
  // temporary result they are taken from.
  const auto after = [&](size_t index) { return RunProgramCase(cases[index].programCase, directories.Fresh()).facts.after; };
  // With no files to begin with, the run itself has to write the default setup. A missing file
  // makes at() throw, which fails the test.
  EXPECT_EQ(after(0).at("TOLLIX.CNF").bytes, kDefaultBytes);
  // Three log lines over two months give three records, and the next case's two lines give two.
  EXPECT_EQ(after(2).at("TOLLIX.CUM").bytes.size(), 3 * sizeof(UsageRecord));
  EXPECT_EQ(after(3).at("TOLLIX.CUM").bytes.size(), 2 * sizeof(UsageRecord));
  const std::string printed = after(4).at("TOLLIX.PRN").bytes;
  // With position 0, rfind tests only the start: the new reports must come after the old text.
  EXPECT_EQ(printed.rfind("an older report\r\n", 0), 0u);
  EXPECT_GT(printed.size(), 400u);
  // A form feed and line end also close a report, so the four blanks of the next heading's margin
  // are what shows a second page.
  EXPECT_NE(after(5).at("TOLLIX.PRN").bytes.find("\f\r\n    "), std::string::npos) << "a page break";
  // Bytes 2 to 6 hold the first baud rate, which the case's keys typed over.
  EXPECT_NE(after(8).at("TOLLIX.CNF").bytes.substr(2, 5), " 2400");
  // The save must go to the lower-case file that was read, not make a second one in upper case.
  EXPECT_EQ(after(11).count("TOLLIX.CNF"), 0u);
}

// TOLLIX_WRITE_PROGRAM_CORPUS=DIR writes each case as an input of the fuzz target there.
TEST(ProgramCase, ACaseReadsBackFromItsBytes) {
  const char* corpus = std::getenv("TOLLIX_WRITE_PROGRAM_CORPUS");
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const std::string bytes = WriteCase(c.programCase);
    if (corpus != nullptr) {
      std::string name = c.what;
      // The cast is needed because isalnum is undefined for a negative char.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      // Names are cut to 48 characters, so cases must differ before that or one overwrites the
      // other.
      std::ofstream(std::string(corpus) + "/" + name.substr(0, 48), std::ios::binary) << bytes;
    }
    const ProgramCase back = ReadCase(bytes);
    EXPECT_EQ(back.keys, c.programCase.keys);
    // Stops here on a mismatch, as the loop indexes both lists.
    ASSERT_EQ(back.entries.size(), c.programCase.entries.size());
    for (size_t i = 0; i < back.entries.size(); ++i) {
      EXPECT_EQ(back.entries[i].file, c.programCase.entries[i].file);
      EXPECT_EQ(back.entries[i].lowerCase, c.programCase.entries[i].lowerCase);
      EXPECT_EQ(back.entries[i].directory, c.programCase.entries[i].directory);
      EXPECT_EQ(back.entries[i].bytes, c.programCase.entries[i].bytes);
    }
    EXPECT_EQ(back.recordLimit, c.programCase.recordLimit);
  }
  // Any bytes make a case, a cut-off part too.
  const ProgramCase cut = ReadCase(std::string("\x02\x10\x00" "03-15", 8));
  ASSERT_EQ(cut.entries.size(), 1u);
  EXPECT_EQ(cut.entries[0].bytes, "03-15");
  // Split for the same reason, as a is a hex digit. The zero byte and the 1 after it give a single
  // key, the extended key at index 1.
  EXPECT_EQ(ReadCase(std::string("\x0F\x03\x00" "a\x00\x01", 6)).keys, (std::vector<KeyCode>{'a', ExtendedKeys()[1]}));
}

// Each rule, on the facts of a good run made wrong in the one way it is there to catch.
TEST(ProgramCase, EachRuleCatchesItsFault) {
  RunDirectories directories;
  // The run has a log, a setup with a tail and the issue flag, and a printer file, so that each
  // fault below finds something to spoil.
  const RunFacts good =
      RunProgramCase({{{kMar, false, false, kLine1 + kLine2}, {kSetupFile, false, false, kIssueBytes + "tail"},
                       {kPrinterFile, false, false, ""}},
                      {KeyEnter, 'P', KeyEsc}},
                     directories.Fresh())
          .facts;
  // Only when the good facts break no rule can a broken rule below be put down to the spoiling.
  ASSERT_TRUE(BrokenRules(good).empty());
  const struct {
    const char* what;
    void (*spoil)(RunFacts&);
  } faults[] = {
      {"an ending by another error", [](RunFacts& f) { f.ending = Ending::Other; }},
      {"a temporary file left", [](RunFacts& f) { f.after["TLX00001.TMP"] = {}; }},
      {"a log changed", [](RunFacts& f) { f.after["AUTOSIG.MAR"].bytes += "x"; }},
      {"the setup's tail lost", [](RunFacts& f) { f.after["TOLLIX.CNF"].bytes.resize(62); }},
      {"a setup saved that the run did not end with", [](RunFacts& f) { f.after["TOLLIX.CNF"].bytes[3] = '9'; }},
      {"TOLLIX.CUM short of a record", [](RunFacts& f) { f.after["TOLLIX.CUM"].bytes.resize(26); }},
      {"TOLLIX.CUM out of order",
       [](RunFacts& f) {
         std::string& bytes = f.after["TOLLIX.CUM"].bytes;
         // Two records of 26 bytes change places.
         bytes = bytes.substr(26) + bytes.substr(0, 26);
         // The records are changed in the same way, so the file still agrees with them and only
         // the order is wrong.
         f.recordBytes = bytes;
       }},
      {"TOLLIX.CUM without the issue flag", [](RunFacts& f) { f.setupAtEnd.issueFlag = 'N'; }},
      {"TOLLIX.PRN cut inside a report",
       [](RunFacts& f) { f.after["TOLLIX.PRN"].bytes.resize(f.after["TOLLIX.PRN"].bytes.size() - 3); }},
      {"TOLLIX.PRN rewritten, not grown", [](RunFacts& f) { f.before["TOLLIX.PRN"].bytes = "old\r\n"; }},
      {"a descriptor left open", [](RunFacts& f) { ++f.lowestFreeDescriptorAfter; }},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.what);
    // A fresh copy each time, so that faults do not add up.
    RunFacts spoiled = good;
    fault.spoil(spoiled);
    EXPECT_FALSE(BrokenRules(spoiled).empty());
  }
}

TEST(IsWholePrintJobs, PagesOfHeadingAndLinesEndedByTheTotals) {
  // A heading is five lines, and it is repeated at the top of each page.
  const std::string heading = "    title\r\n    \r\n    bauds\r\n    columns\r\n    ----\r\n";
  const std::string end = " \r\n    Total...\r\n\f\r\n";
  std::string twoPages = heading;
  // 45 lines fill a page and a break must follow; tooLong has a 46th line without one and is
  // refused.
  for (int i = 0; i < 45; ++i) twoPages += "    line\r\n";
  twoPages += "\f\r\n" + heading + "    line\r\n" + end;
  std::string tooLong = heading;
  for (int i = 0; i < 46; ++i) tooLong += "    line\r\n";
  tooLong += end;
  // An empty file is whole, as it holds no print job at all.
  EXPECT_TRUE(IsWholePrintJobs("", '\f'));
  EXPECT_TRUE(IsWholePrintJobs(heading + end, '\f'));
  EXPECT_TRUE(IsWholePrintJobs(heading + end + twoPages, '\f'));
  EXPECT_FALSE(IsWholePrintJobs(tooLong, '\f'));
  EXPECT_FALSE(IsWholePrintJobs(heading, '\f'));
  EXPECT_FALSE(IsWholePrintJobs(heading + " \r\n    Total...\r\n", '\f'));
  // Only the last line feed is missing, which is enough to make the job incomplete.
  EXPECT_FALSE(IsWholePrintJobs(heading + end.substr(0, end.size() - 1), '\f'));
  EXPECT_FALSE(IsWholePrintJobs("    title\r\n" + end, '\f'));
}

}  // namespace
}  // namespace tollix::tools
