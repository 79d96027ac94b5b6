// The check of the logs: each kind of trouble in a log of its own gives its findings, a clean log
// gives none, a baud of neither class is a note, and the summary counts the records the program
// reads.
#include "tollix_report/log_check.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/io.h"
#include "report_rig.h"

namespace tollix {
namespace {

// Six fields ended by CR LF, with baud 2400 and a forum name of exactly 8 characters. The date is
// in March, so in the log of another month the line would be a finding itself; the cases that put
// it in AUTOSIG.APR have the record limit stop the reading before that log.
constexpr std::string_view kGood = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n";

// A std::string, because a string_view cannot be joined with + to the literals the cases build
// their logs from.
std::string Good() { return std::string(kGood); }

// A log of `count` lines of distinct forums F000, F001, ...
std::string ManyForums(int count) {
  std::string log;
  for (int f = 0; f < count; ++f) {
    // One line takes 41 bytes and the closing NUL, so 64 hold it.
    char line[64];
    // Numbering starts at 0, so the hundredth line names F099, the forum the last case of the
    // table expects beyond the 99.
    std::snprintf(line, sizeof line, "03-15-1994,2400,T14:05:33,READ,1.0,F%03d\r\n", f);
    log += line;
  }
  return log;
}

// Writes the files by bare name into the current directory, so the caller must already hold a
// ScratchDirectory. The load runs before the check because CheckLogs works on the state that the
// load has filled. The default memory leaves room for far more records than any log here has; a
// case that wants the record limit passes n * 52 for a limit of n.
CheckOutcome Check(const std::map<std::string, std::string>& files, uint32_t freeMemory = 4'000'000) {
  for (const auto& [name, bytes] : files) testkit::WriteFile(name, bytes);
  testkit::ExportRig rig;
  rig.system.freeMemory = freeMemory;
  const LoadOutcome outcome = LoadForReport(rig.state);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
  // returns an outcome cannot do. It holds for the cases without a setup file too.
  EXPECT_TRUE(outcome.setupUsable);
  return CheckLogs(rig.state);
}

// The texts of the findings, or of the notes, in their order.
std::vector<std::string> Said(const CheckOutcome& outcome, bool notes = false) {
  std::vector<std::string> texts;
  for (const CheckDiagnostic& diagnostic : outcome.diagnostics) {
    // Takes one kind per call, so a note that comes along with a finding does not disturb a list
    // of expected findings.
    if (diagnostic.note == notes) texts.push_back(diagnostic.text);
  }
  return texts;
}

// Each row is a whole directory of logs and the exact findings it must give, so a finding too many
// fails as one missing does. The figures in the texts follow from the input: baud 70000 - 65536 =
// 4464; minutes "12" taken as tenths are 1.2; 4000.0 minutes are 40000 tenths, over the 32767 that
// 16 signed bits hold; the long line is 35 bytes before the forum and 5000 of it, 5035 without its
// CR LF.
TEST(LogCheck, EachTroubleGivesItsFindings) {
  const struct {
    const char* name;
    // File name to bytes. Names that differ only in case are separate keys and separate files, so
    // those rows need a file system that tells case apart.
    std::map<std::string, std::string> files;
    // In the order the check gives them, each with its file and line. One trouble may have two:
    // the byte order mark is named first, then the date it spoils.
    std::vector<std::string> findings;
    uint32_t freeMemory = 4'000'000;
  } cases[] = {
      {"LF line ends", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\n03-16-1994,2400,T09:00:00,READ,1.0,A\n"}},
       {"AUTOSIG.MAR:1: line ends are LF without CR: the whole log is read as one line (convert the line ends "
        "to CR LF, for example with unix2dos)"}},
      {"a bare LF", {{"AUTOSIG.MAR", Good() + "03-16-1994,2400,T09:00:00,READ,1.0,A\n03-17-1994,2400,T09:00:00,READ,1.0,B\r\n"}},
       {"AUTOSIG.MAR:2: a line feed without a carriage return: read as part of this line, with the line after it"}},
      {"five fields", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3\r\n"}},
       {"AUTOSIG.MAR:1: 5 fields, six expected: the missing ones are read as empty"}},
      {"an empty field", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: field 4 (not used) is empty: it and the fields after it are read as empty"}},
      {"a blank field", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,   ,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: field 5 (minutes) holds only blanks: read as empty"}},
      {"a date of another form", {{"AUTOSIG.MAR", "1994-03-15,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: date \"1994-03-15\" is not MM-DD-YYYY"}},
      {"no such day", {{"AUTOSIG.FEB", "02-29-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.FEB:1: date \"02-29-1994\" has no such month or day"}},
      {"another month", {{"AUTOSIG.MAR", "04-01-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: date 04-01-1994 is not of this log's month (MAR)"}},
      {"a time without its mark", {{"AUTOSIG.MAR", "03-15-1994,2400,14:05:33,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: time \"14:05:33\" gives \"4:5:33\", not HHMMSS"}},
      {"a baud that is no number", {{"AUTOSIG.MAR", "03-15-1994,24OO,T14:05:33,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: baud \"24OO\" is not a number: read as 24"}},
      {"a baud of more than 16 bits", {{"AUTOSIG.MAR", "03-15-1994,70000,T14:05:33,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: baud \"70000\" is more than 65535: read as 4464"}},
      {"one field", {{"AUTOSIG.MAR", "03-15-1994\r\n"}},
       {"AUTOSIG.MAR:1: 1 field, six expected: the missing ones are read as empty"}},
      {"seven fields", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,SAY,HI\r\n"}},
       {"AUTOSIG.MAR:1: 7 fields, six expected: those after the sixth are not read"}},
      {"a time with more than HH:MM:SS", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33:00,READ,12.3,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: time \"T14:05:33:00\" is longer than a mark and HH:MM:SS: read as 14:05:00"}},
      {"a forum name of nine characters", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,PHOTOLABS\r\n"}},
       {"AUTOSIG.MAR:1: forum \"PHOTOLABS\" is longer than 8 characters: read as \"PHOTOLAB\""}},
      {"a TAB in a forum name", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,CHES\tCLB\r\n"}},
       {"AUTOSIG.MAR:1: forum \"CHES\u25CBCLB\" holds a TAB, which is kept as a character of the name"}},
      {"a byte order mark", {{"AUTOSIG.MAR", "\xEF\xBB\xBF" + Good()}},
       {"AUTOSIG.MAR:1: a UTF-8 byte order mark: TOLLIX reads code page 437 and takes it for \"\u2229\u2557\u2510\" at "
        "the start of the date (save the log without the mark)",
        "AUTOSIG.MAR:1: date \"\u2229\u2557\u251003-15-1994\" is not MM-DD-YYYY"}},
      {"UTF-8 text, said once a log", {{"AUTOSIG.MAR", Good() + "03-16-1994,2400,T14:05:33,READ,1.0,CAF\xC3\x89\r\n" +
                                                            "03-17-1994,2400,T14:05:33,READ,1.0,CAF\xC3\x89\r\n"}},
       {"AUTOSIG.MAR:2: UTF-8 text: TOLLIX reads code page 437 and takes \"\u00C9\" for 2 characters "
        "\"\u251C\u00EB\" (the first such line of this log)"}},
      {"minutes without a decimal", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: minutes \"12\" are not a number with one decimal, such as 12.3: read as 1.2"}},
      {"negative minutes", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,-1.0,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: minutes \"-1.0\" are below 0: counted as 0.0"}},
      {"more minutes than a record holds", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,4000.0,CHESSCLB\r\n"}},
       {"AUTOSIG.MAR:1: minutes \"4000.0\" are more than a record holds (3276.7): counted as 0.0"}},
      {"a line too long", {{"AUTOSIG.MAR", Good() + "03-15-1994,2400,T14:05:33,READ,1.0," + std::string(5000, 'A') + "\r\n"}},
       {"AUTOSIG.MAR:2: longer than 4,094 bytes (5035 bytes): gives no record"}},
      {"a Ctrl-Z inside a line", {{"AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\x1A\r\n" + Good()}},
       {"AUTOSIG.MAR:1: Ctrl-Z before the end of the log: read as a character of this line, and the reading goes on"}},
      {"text after the last Ctrl-Z", {{"AUTOSIG.MAR", Good() + "\x1A" + "03-16-1994,2400,T09:00:00,READ,1.0,A"}},
       {"AUTOSIG.MAR:2: Ctrl-Z before the end of the log: what follows it is not read"}},
      {"a name found only without regard to case", {{"autosig.Mar", Good()}},
       {"autosig.Mar:1: found only without regard to case: read as AUTOSIG.MAR"}},
      {"a second name that differs in case", {{"AUTOSIG.MAR", Good()}, {"autosig.mar", Good()}},
       {"autosig.mar:1: not read: AUTOSIG.MAR is read instead"}},
      {"the setup file in lower case", {{"tollix.cnf", "NM 2400 960012.8022.80" + std::string(40, ' ')}, {"AUTOSIG.MAR", Good()}},
       {"tollix.cnf:1: found only without regard to case: read as TOLLIX.CNF"}},
      {"dates of two years", {{"AUTOSIG.JAN", "01-15-1994,2400,T14:05:33,READ,1.0,A\r\n"}, {"AUTOSIG.FEB", "02-01-1995,2400,T14:05:33,READ,1.0,A\r\n"}},
       {"AUTOSIG.FEB:1: date 02-01-1995 is of another year than the dates before it (1994): the reports add the years together"}},
      {"the record limit", {{"AUTOSIG.MAR", Good() + "\r\n" + Good() + Good()}, {"AUTOSIG.APR", Good()}},
       {"AUTOSIG.MAR:4: the record limit (2) is reached: this line and all after it, in this log and the later ones, are not read"},
       2 * 52},
      {"a hundred forums", {{"AUTOSIG.MAR", ManyForums(100)}},
       {"AUTOSIG.MAR:100: forum \"F099\" is beyond the 99 that have lines of their own: counted on CatchAll"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each row, made before the files are written; logs left from the row
    // before would add their own findings.
    testkit::ScratchDirectory directory;
    const CheckOutcome outcome = Check(c.files, c.freeMemory);
    EXPECT_EQ(Said(outcome), c.findings);
    // The count is kept apart from the list. Said leaves the notes out, so this also fails if a
    // note is counted as a finding.
    EXPECT_EQ(outcome.findings, c.findings.size());
  }
}

// Oddities that are allowed: an empty line, a line of blanks, a blank before the time's mark,
// minutes without a digit before the point, a Ctrl-Z as the very last byte, and a log of no bytes.
// 9600 is Baud 2 here, so it earns no note either.
TEST(LogCheck, ACleanLogHasNothingToSay) {
  testkit::ScratchDirectory directory;
  const CheckOutcome outcome = Check({{"AUTOSIG.MAR", Good() + "\r\n   \r\n" + "03-31-1994,9600, T23:59:59,MAIL,.5,*HOME*\r\n\x1A"},
                                      {"AUTOSIG.APR", ""}});
  // Looks at the whole list and not at Said, so that a note would fail it too.
  EXPECT_EQ(outcome.diagnostics.size(), 0u);
  // The summaries follow the calendar, March before April, though the map wrote April's file
  // first. The two blank lines make no record, and an empty log still has its summary.
  EXPECT_EQ(outcome.summaries, (std::vector<std::string>{"AUTOSIG.MAR: 2 records", "AUTOSIG.APR: 0 records"}));
  EXPECT_EQ(CountLine(outcome), "0 findings, 0 notes");
}

TEST(LogCheck, SummariesCountWhatTheProgramReads) {
  // The limit of 3 runs over all logs together: January's single record and two of March fill it,
  // and March's third line is refused.
  testkit::ScratchDirectory directory;
  // One line to the program; the limit stops the reading in March, so April is not read.
  const CheckOutcome outcome = Check({{"AUTOSIG.JAN", "01-15-1994,2400,T14:05:33,READ,1.0,A\n01-16-1994,2400,T14:05:33,READ,1.0,A\n"},
                                      {"AUTOSIG.MAR", Good() + Good() + Good()},
                                      {"AUTOSIG.APR", Good()}},
                                     3 * 52);
  // April has no summary at all, unlike a log that was read and held nothing, which says 0
  // records.
  EXPECT_EQ(outcome.summaries, (std::vector<std::string>{"AUTOSIG.JAN: 1 record", "AUTOSIG.MAR: 2 records"}));
  EXPECT_EQ(Said(outcome),
            (std::vector<std::string>{"AUTOSIG.JAN:1: line ends are LF without CR: the whole log is read as one line "
                                      "(convert the line ends to CR LF, for example with unix2dos)",
                                      "AUTOSIG.MAR:3: the record limit (3) is reached: this line and all after it, in this log "
                                      "and the later ones, are not read"}));
}

TEST(LogCheck, NoLogsAtAll) {
  testkit::ScratchDirectory directory;
  const CheckOutcome outcome = Check({});
  // No file and line stand before this text, as there is no log to point at.
  EXPECT_EQ(Said(outcome), std::vector<std::string>{"no logs: none of AUTOSIG.JAN to AUTOSIG.DEC is here"});
  EXPECT_TRUE(outcome.summaries.empty());
}

// What is no ordinary file is no log, is never waited on, and hides no log of the same name in
// another case: the check reads the file the load reads.
TEST(LogCheck, WhatIsNoFileIsPassedOverAsTheLoadPassesOverIt) {
  // What stands under the name AUTOSIG.MAR in place of an ordinary file.
  enum Kind { kFifo, kDirectory, kDanglingLink };
  const struct {
    const char* name;
    Kind kind;
    std::map<std::string, std::string> files;
    std::vector<std::string> said;
    std::vector<std::string> summaries;
  } cases[] = {
      {"a FIFO alone", kFifo, {}, {"AUTOSIG.MAR:1: not an ordinary file: nothing is read from it",
                                   "no logs: none of AUTOSIG.JAN to AUTOSIG.DEC is here"}, {}},
      {"a directory before a file", kDirectory, {{"autosig.mar", Good()}},
       {"AUTOSIG.MAR:1: not an ordinary file: nothing is read from it",
        "autosig.mar:1: found only without regard to case: read as AUTOSIG.MAR"},
       {"autosig.mar: 1 record"}},
      {"a link to nowhere", kDanglingLink, {{"Autosig.Mar", Good()}, {"autosig.mar", Good()}},
       {"AUTOSIG.MAR:1: not an ordinary file: nothing is read from it",
        "Autosig.Mar:1: found only without regard to case: read as AUTOSIG.MAR",
        "autosig.mar:1: not read: Autosig.Mar is read instead"},
       {"Autosig.Mar: 1 record"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchDirectory directory;
    switch (c.kind) {
      // Opening a FIFO to read waits until someone opens it to write, so a check that tried it
      // would hang here rather than fail. ASSERT, because without the FIFO the case would have
      // nothing to show.
      case kFifo: ASSERT_EQ(::mkfifo("AUTOSIG.MAR", 0644), 0); break;
      case kDirectory: std::filesystem::create_directory("AUTOSIG.MAR"); break;
      // A link may be made to a target that does not exist; the name is then in the directory, but
      // there is no file to open.
      case kDanglingLink: std::filesystem::create_symlink("NOWHERE/AUTOSIG.MAR", "AUTOSIG.MAR"); break;
    }
    // The steps of Check are written out here because the load's outcome is needed below.
    testkit::ExportRig rig;
    for (const auto& [name, bytes] : c.files) testkit::WriteFile(name, bytes);
    const LoadOutcome loaded = LoadForReport(rig.state);
    const CheckOutcome outcome = CheckLogs(rig.state);
    EXPECT_EQ(Said(outcome), c.said);
    EXPECT_EQ(outcome.summaries, c.summaries);
    // Each row that has a summary has one log read, of one line, hence 1.
    EXPECT_EQ(rig.state.ingest.store.count, c.summaries.empty() ? 0 : 1) << "the load read the same file";
    // An entry passed over does not make the reading incomplete when a log of that name in another
    // case is read. With the FIFO alone nothing is read, and the reading is incomplete.
    EXPECT_EQ(IncompleteReading(rig.state, loaded).empty(), !c.summaries.empty());
  }
}

// A free forum of the setup with a letter a to z can match no forum: the reader upper-cases them.
TEST(LogCheck, AFreeForumWithLowerCaseLettersIsAFinding) {
  testkit::ScratchDirectory directory;
  // Free forums stand one after another in 8 characters each, padded with blanks: helpdesk,
  // CHESSCLB, CAF and the byte 0x82, Mixed, and a blank fifth. 0x82 is a small e with an acute
  // accent in code page 437, outside a to z.
  testkit::WriteFile("tollix.cnf", "NM 2400 960012.8022.80helpdeskCHESSCLBCAF\x82    Mixed   " + std::string(8, ' '));
  const CheckOutcome outcome = Check({{"AUTOSIG.MAR", Good()}});
  EXPECT_EQ(Said(outcome),
            (std::vector<std::string>{"tollix.cnf:1: found only without regard to case: read as TOLLIX.CNF",
                                      "tollix.cnf:1: free forum helpdesk has lower-case letters: no forum of a log can match it",
                                      "tollix.cnf:1: free forum Mixed has lower-case letters: no forum of a log can match it"}))
      << "CAF\u00E9's letter is no a to z: a log's forum can have it";
  // One for the case of the setup file's name and two for the forums.
  EXPECT_EQ(outcome.findings, 3u);
}

// A log that is there but cannot be opened, or read to its end, says why with the system's words.
TEST(LogCheck, ALogThatCannotBeReadSaysWhy) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("AUTOSIG.MAR", Good());
  testkit::ExportRig rig;
  // Loads before the error is set, so that the failing open is one of the check's and not the
  // load's.
  LoadForReport(rig.state);
  // Serves for one open only: the second check below opens its logs without it being cleared.
  InjectStepError(FileStep::Open, EACCES);  // as for a file of another user, which root could still open
  EXPECT_EQ(Said(CheckLogs(rig.state)), std::vector<std::string>{"AUTOSIG.MAR:1: cannot be read: Permission denied"});

  // Reading the memory of the process that reads it, at its first byte, fails: a real I/O error.
  std::filesystem::create_symlink("/proc/self/mem", "AUTOSIG.FEB");
  // Where the system has no such file, or does not let it be read, this part is left out.
  if (::access("/proc/self/mem", R_OK) == 0) {
    const CheckOutcome outcome = CheckLogs(rig.state);
    EXPECT_EQ(Said(outcome), std::vector<std::string>{"AUTOSIG.FEB:1: cannot be read: Input/output error"});
    // The log that failed keeps its summary, with 0 records, and the reading goes on to March.
    // February's link was made after the load, so the check looks at the directory anew.
    EXPECT_EQ(outcome.summaries, (std::vector<std::string>{"AUTOSIG.FEB: 0 records", "AUTOSIG.MAR: 1 record"}));
  }
}

// A baud that is neither class's is priced at Rate 2 as it should be: one note for each such baud
// over all logs, at its first place, with its count; notes never fail the check.
TEST(LogCheck, BaudsOfNeitherClassAreNotesNotFindings) {
  testkit::ScratchDirectory directory;
  const std::string jan = "01-05-1994,2400,T10:00:00,READ,1.0,A\r\n01-06-1994,1200,T10:00:00,READ,1.0,A\r\n";
  // 9600 is Baud 2 and gives no note; the blank before 300 is no trouble, and it is read as 300.
  const std::string feb = "02-01-1994,1200,T10:00:00,READ,1.0,A\r\n02-02-1994,9600,T10:00:00,READ,1.0,A\r\n"
                          "02-03-1994, 300,T10:00:00,READ,1.0,A\r\n";
  const CheckOutcome outcome = Check({{"AUTOSIG.JAN", jan}, {"AUTOSIG.FEB", feb}});
  EXPECT_EQ(Said(outcome, true),
            (std::vector<std::string>{
                "AUTOSIG.JAN:2: note: baud 1200 is neither Baud 1 (2400) nor Baud 2 (9600): 2 records, priced at Rate 2",
                "AUTOSIG.FEB:3: note: baud 300 is neither Baud 1 (2400) nor Baud 2 (9600): 1 record, priced at Rate 2"}));
  EXPECT_EQ(outcome.findings, 0u);
  EXPECT_EQ(CountLine(outcome), "0 findings, 2 notes");

  // Runs the whole command on the logs still in the scratch directory, to tie the outcome to the
  // exit status and the printed text.
  const RunOutput clean = testkit::RunCommand({"check"});
  EXPECT_EQ(clean.status, kRunDone) << "notes alone never make the status 1";
  EXPECT_TRUE(clean.out.ends_with("AUTOSIG.JAN: 2 records\nAUTOSIG.FEB: 3 records\n0 findings, 2 notes\n")) << clean.out;
  // Quiet drops the notes, the summaries and the count, so with no finding nothing is left to
  // print.
  EXPECT_EQ(testkit::RunCommand({"check", "--quiet"}).out, "");
}

TEST(LogCheck, FindingsAndNotesInFileAndLineOrderThenTheCount) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("AUTOSIG.MAR", "03-15-1994,1200,T14:05:33,READ,1.0,A\r\n03-16-1994,2400,T14:05:33,READ,-1.0,A\r\n");
  const RunOutput run = testkit::RunCommand({"check"});
  EXPECT_EQ(run.status, kRunFindings);
  // The note's count is known only when the logs have been read to the end, yet it is printed at
  // its own line's place. Negative minutes still make a record, so the summary says 2.
  EXPECT_EQ(run.out,
            "AUTOSIG.MAR:1: note: baud 1200 is neither Baud 1 (2400) nor Baud 2 (9600): 1 record, priced at Rate 2\n"
            "AUTOSIG.MAR:2: minutes \"-1.0\" are below 0: counted as 0.0\n"
            "AUTOSIG.MAR: 2 records\n"
            "1 finding, 1 note\n");
  // The finding stays under quiet, and the option may stand before the command as well as after
  // it.
  EXPECT_EQ(testkit::RunCommand({"--quiet", "check"}).out, "AUTOSIG.MAR:2: minutes \"-1.0\" are below 0: counted as 0.0\n");
}

}  // namespace
}  // namespace tollix
