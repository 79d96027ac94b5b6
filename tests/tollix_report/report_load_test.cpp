// tollix-report's start-up: the setup read and never created, a setup file it cannot use, and
// where the record limit stopped the reading.
#include "tollix_report/report_load.h"

#include <filesystem>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "report_rig.h"

namespace tollix {
namespace {

// Twenty characters of bauds and rates plus 40 blanks make 60 bytes, so with the "NM" put before
// it a setup text is 62 bytes long.
const std::string kSetupTail = " 2400 120012.8022.80" + std::string(40, ' ');  // Baud 2 is 1200

// Sorted, because a directory iterator gives its entries in no fixed order and two listings could
// not be compared otherwise.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReportLoad, TheSetupIsReadAndNeverCreated) {
  // The cases differ in the setup file alone. The usable one with "tail" is longer than 62 bytes,
  // and the short one is cut to 30. Without a file, baud 2 comes out as 9600 instead of the 1200
  // in the text, which shows where the setup came from.
  const struct {
    const char* name;
    const char* fileName;  // empty: no setup file
    std::string bytes;
    bool usable;
    std::string problem;
    int16_t baud2;
  } cases[] = {
      {"none: the defaults", "", "", true, "", 9600},
      {"62 bytes", "TOLLIX.CNF", "NM" + kSetupTail, true, "", 1200},
      {"found without regard to case", "Tollix.Cnf", "NM" + kSetupTail + "tail", true, "", 1200},
      {"too short", "tollix.cnf", ("NM" + kSetupTail).substr(0, 30), false, "Input past end", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchDirectory directory;
    if (*c.fileName) testkit::WriteFile(c.fileName, c.bytes);
    // One valid record in a log, so the store's count tells whether the logs were read: 1 after a
    // usable setup, 0 after a refused one.
    testkit::WriteFile("AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n");
    // Taken after the test's own files are written and before the load, so a difference later can
    // come only from the load.
    const std::vector<std::string> before = Entries();
    testkit::ExportRig rig;
    const LoadOutcome outcome = LoadForReport(rig.state);
    EXPECT_EQ(outcome.setupUsable, c.usable);
    EXPECT_EQ(outcome.setupProblem, c.problem);
    // The name is reported as the directory spells it, and as TOLLIX.CNF when there is no such
    // file.
    EXPECT_EQ(outcome.setupName, *c.fileName ? c.fileName : "TOLLIX.CNF");
    if (c.usable) {
      EXPECT_EQ(rig.state.setup.baud2, c.baud2);
      EXPECT_EQ(rig.state.ingest.store.count, 1);
    } else {
      EXPECT_EQ(rig.state.ingest.store.count, 0) << "no log is read without a setup";
    }
    EXPECT_EQ(Entries(), before) << "no file is made or removed";
    if (*c.fileName) {
      EXPECT_EQ(testkit::ReadFile(c.fileName), c.bytes) << "the setup file is not changed";
    }
  }
}

TEST(ReportLoad, ASetupFileThatWouldMakeItWaitIsRefused) {
  testkit::ScratchDirectory directory;
  // Opening a FIFO to read normally blocks until a writer comes, and none does here. A load that
  // simply opened the file would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo("TOLLIX.CNF", 0644), 0);
  testkit::ExportRig rig;
  const LoadOutcome outcome = LoadForReport(rig.state);
  EXPECT_FALSE(outcome.setupUsable);
  EXPECT_EQ(outcome.setupProblem, "Bad file number");  // as the program's check at location 1 says
}

TEST(ReportLoad, WhereTheRecordLimitStoppedTheReading) {
  testkit::ScratchDirectory directory;
  const std::string line = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n";
  // Lines 1 and 2 are records, 3 is blank, 4 too long to keep, 5 finds the store of 2 full.
  testkit::WriteFile("autosig.mar", line + line + "\r\n" + std::string(5000, 'x') + "\r\n" + line);
  // The log after the one where the store fills up, which the message then names as "APR not
  // read".
  testkit::WriteFile("AUTOSIG.APR", line);
  testkit::ExportRig rig;
  // Room for two records of 52 bytes, 104 in all. It has to be set before the load, which takes
  // the record limit from it.
  rig.system.freeMemory = 2 * 52;
  const LoadOutcome outcome = LoadForReport(rig.state);
  EXPECT_TRUE(outcome.limitReached);
  EXPECT_EQ(outcome.stopFile, "autosig.mar");
  // The line number counts the blank line and the overlong one too, not just the two records.
  EXPECT_EQ(outcome.stopLine, 5u);
  EXPECT_EQ(rig.state.ingest.store.count, 2);
  EXPECT_EQ(IncompleteReading(rig.state, outcome),
            (std::vector<std::string>{"autosig.mar: 1 line longer than 4,094 bytes gave no record",
                                      "autosig.mar: the record limit (2) stopped the reading at line 5; APR not read"}));
  // The record limit makes the reading incomplete, so it is told there and not a second time among
  // the notes.
  EXPECT_EQ(LoadNotes(outcome), std::vector<std::string>{});
}

TEST(ReportLoad, NoLogsAndTheForumLimitAreNoted) {
  testkit::ScratchDirectory directory;
  testkit::ExportRig rig;
  // Runs while the scratch directory is still empty; the fixture is copied in only after it.
  EXPECT_EQ(IncompleteReading(rig.state, LoadForReport(rig.state)), std::vector<std::string>{"no logs"});

  testkit::CopyReportFixture();
  // A second rig, so that nothing of the empty load is left in the state.
  testkit::ExportRig fixture;
  const LoadOutcome outcome = LoadForReport(fixture.state);
  EXPECT_TRUE(outcome.forumsOverflow);
  // Too many forums leave no record out, as the surplus is counted on CatchAll. That is why the
  // overflow is a note and the reading still counts as complete.
  EXPECT_EQ(IncompleteReading(fixture.state, outcome), std::vector<std::string>{});
  EXPECT_EQ(LoadNotes(outcome),
            std::vector<std::string>{"forum limit reached: the forums after the first 99 are counted on CatchAll"});
}

}  // namespace
}  // namespace tollix
