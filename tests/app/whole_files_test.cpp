// Nothing half-written: QUIT leaves TOLLIX.CUM whole (the earlier file or the new one) and a
// printout is in TOLLIX.PRN whole or not at all, whatever fails or ends the program meanwhile,
// and two programs that quit at once leave one of their files.
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/quit.h"
#include "config/setup_file.h"
#include "console/printer.h"
#include "console/terminal_signals.h"
#include "ingest/ingest_fixtures.h"
#include "platform/io.h"
#include "reports/builders.h"
#include "reports/printout.h"
#include "reports/viewer.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;

const std::string kIssueSetup = "YM 2400 960012.8022.80" + std::string(40, ' ');
const std::string kPrintNotice = "Report could not be printed to TOLLIX.PRN.";

std::set<std::string> Entries(const fs::path& directory = ".") {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// `count` records of one forum, as the store holds them, and as TOLLIX.CUM holds them.
void HoldRecords(ProgramState& state, int16_t count, const std::string& forum) {
  state.ingest.store.records.assign(static_cast<size_t>(count) + 1, testkit::Record(forum));
  state.ingest.store.count = count;
}
std::string CumulativeBytes(int16_t count, const std::string& forum) {
  std::string bytes;
  const UsageRecord record = testkit::Record(forum);
  for (int16_t i = 0; i < count; ++i) bytes += testkit::RecordBytes(record);
  return bytes;
}

// QUIT with the issue flag Y and `count` records held; the error row it showed ("" for none).
std::string QuitWith(testkit::TestRig& rig, int16_t count, const std::string& forum = "NEW") {
  LoadOrCreateSetup(rig.state);
  HoldRecords(rig.state, count, forum);
  rig.terminal.Type(KeyEnter);
  rig.RunToExit([&] { Quit(rig.state); });
  if (rig.terminal.beeps == 0) return "";
  const std::string& line = rig.state.display.messageLine;
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// The print offer taken on a report of one line; the notice it showed ("" for none), and the
// printed bytes the report makes.
std::string PrintWith(testkit::TestRig& rig, std::string* job = nullptr) {
  HoldRecords(rig.state, 3, "PRINTED");
  rig.state.ingest.forums.count = 1;
  const Report report = BuildForumsByYear(SourcesOf(rig.state));
  if (job != nullptr) *job = PrintJob(report, rig.state.texts);
  rig.terminal.Type({'P', KeyEnter});
  rig.RunUntilKeysRunOut([&] { ShowReport(rig.state, report); });
  if (rig.terminal.beeps == 0) return "";
  return rig.state.display.messageLine.substr(0, kPrintNotice.size());
}

// Runs the flow in a child process that has the program's signal handlers; how the child ended,
// as waitpid says: 99 when the flow came to its end without a signal ending it first.
int StatusOfChild(const std::function<void()>& flow) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);
    const rlimit noCore{0, 0};  // a crash leaves no core file in the directory
    ::setrlimit(RLIMIT_CORE, &noCore);
    PrepareTerminalRestore({});  // no terminal: the handlers write nothing
    InstallTerminalSignals(false, {}, {});
    flow();
    ::_exit(99);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

bool EndedByTheHandler(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(WholeFiles, AFullDiskOrTheFileSizeLimitAtQuitKeepsTheEarlierCumulativeFile) {
  const std::string earlier = CumulativeBytes(150, "EARLIER");  // 3,900 bytes
  const struct {
    const char* what;
    int limit;  // RLIMIT_FSIZE in bytes, 0 for none
    int injected;
  } cases[] = {
      {"no room on the disk", 0, ENOSPC},
      {"a failing disk", 0, EIO},
      {"the file size limit of ulimit -f 5", 5 * 1024, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    testkit::WriteFile("TOLLIX.CNF", kIssueSetup);
    testkit::WriteFile("TOLLIX.CUM", earlier);
    testkit::TestRig rig;
    ::signal(SIGXFSZ, SIG_IGN);  // as the program has it
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    if (c.limit > 0) {
      const rlimit limit{static_cast<rlim_t>(c.limit), before.rlim_max};
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    if (c.injected != 0) InjectStepError(FileStep::Write, c.injected, 2);  // after the setup's save
    const std::string shown = QuitWith(rig, 300);  // 7,800 bytes
    ::setrlimit(RLIMIT_FSIZE, &before);
    ClearStepFaults();
    EXPECT_EQ(shown, c.injected == EIO ? " [Program Loc  4]  DOS error: Device I/O error"
                                       : " [Program Loc  4]  DOS error: Disk is full");
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), earlier) << "the earlier file, byte for byte";
    EXPECT_EQ(Entries(), (std::set<std::string>{"TOLLIX.CNF", "TOLLIX.CUM"}));
  }
}

TEST(WholeFiles, APrintoutOverTheFileSizeLimitIsTakenBackBeforeTheNotice) {
  testkit::ScratchDirectory scratch;
  const std::string earlier(4000, 'e');
  testkit::WriteFile("TOLLIX.PRN", earlier);
  FilePrinter printer;
  testkit::TestRig rig(printer);
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  const rlimit limit{4000 + 200, before.rlim_max};  // room for a part of the printout only
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string job;
  const std::string shown = PrintWith(rig, &job);
  ::setrlimit(RLIMIT_FSIZE, &before);
  ASSERT_GT(job.size(), 200u);
  EXPECT_EQ(shown, kPrintNotice);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), earlier);
  // The next printout follows the earlier file, not a cut page.
  testkit::TestRig next(printer);
  EXPECT_EQ(PrintWith(next), "");
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), earlier + job);
}

TEST(WholeFiles, InterruptedCallsAtStartAndQuitAreMadeAgain) {
  // The start's creation of TOLLIX.CNF (location 2), then QUIT's save (3) and TOLLIX.CUM (4).
  const struct {
    const char* what;
    FileStep step;
    int nth;
  } steps[] = {
      {"the creation's open", FileStep::Open, 1}, {"the creation's sync", FileStep::Sync, 1},
      {"the creation's close", FileStep::Close, 1}, {"the creation's rename", FileStep::Rename, 1},
      {"the save's open", FileStep::Open, 3},     {"the save's close", FileStep::Close, 3},
      {"the cumulative open", FileStep::Open, 5}, {"the cumulative sync", FileStep::Sync, 3},
      {"the cumulative close", FileStep::Close, 4}, {"the cumulative rename", FileStep::Rename, 2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    testkit::ScratchDirectory scratch;
    InjectStepError(s.step, EINTR, s.nth);
    testkit::TestRig rig;
    LoadOrCreateSetup(rig.state);
    rig.state.setup.record.issueFlag = 'Y';
    HoldRecords(rig.state, 2, "NEW");
    rig.RunToExit([&] { Quit(rig.state); });
    EXPECT_FALSE(StepFaultsLeft()) << "the step was reached";
    ClearStepFaults();
    EXPECT_EQ(rig.terminal.beeps, 0) << rig.state.display.messageLine;
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), CumulativeBytes(2, "NEW"));
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF").substr(0, 1), "Y");
  }
}

TEST(WholeFiles, ASignalAtEachStepOfQuitLeavesOneWholeFile) {
  // QUIT's calls once the setup is saved (one open, write and close): the open that checks
  // TOLLIX.CUM and its close, the temporary file's open, write, sync and close, the rename, and
  // the directory's open, sync and close. The signal comes once the call is made.
  const struct {
    const char* what;
    FileStep step;
    int nth;
    bool replaced;
  } steps[] = {
      {"the check's open", FileStep::Open, 2, false},    {"the check's close", FileStep::Close, 2, false},
      {"the temporary open", FileStep::Open, 3, false},  {"the write", FileStep::Write, 2, false},
      {"the sync", FileStep::Sync, 1, false},            {"the temporary close", FileStep::Close, 3, false},
      {"the rename", FileStep::Rename, 1, true},         {"the directory's open", FileStep::Open, 4, true},
      {"the directory's sync", FileStep::Sync, 2, true}, {"the directory's close", FileStep::Close, 4, true},
  };
  const std::string earlier = CumulativeBytes(3, "EARLIER");
  for (const auto& s : steps) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
      SCOPED_TRACE(std::string(s.what) + ", " + strsignal(signalNumber));
      testkit::ScratchDirectory scratch;
      testkit::WriteFile("TOLLIX.CNF", kIssueSetup);
      testkit::WriteFile("TOLLIX.CUM", earlier);
      const int status = StatusOfChild([&] {
        testkit::TestRig rig;
        LoadOrCreateSetup(rig.state);
        HoldRecords(rig.state, 5, "NEW");
        InjectStepSignal(s.step, signalNumber, s.nth);
        rig.RunUntilKeysRunOut([&] { Quit(rig.state); });
      });
      if (signalNumber == SIGSEGV) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
      } else {
        EXPECT_TRUE(EndedByTheHandler(status)) << status;
      }
      EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), s.replaced ? CumulativeBytes(5, "NEW") : earlier);
      EXPECT_EQ(Entries(), (std::set<std::string>{"TOLLIX.CNF", "TOLLIX.CUM"})) << "no temporary file";
    }
  }
}

TEST(WholeFiles, ASignalAtEachStepOfAPrintoutLeavesItWholeOrNotAtAll) {
  // The append's calls: the open, the lock, the write, the sync and the close. Until the bytes
  // are synced and the append done, a signal that ends the program takes them back.
  const struct {
    const char* what;
    FileStep step;
    bool printed;
  } steps[] = {
      {"the open", FileStep::Open, false}, {"the lock", FileStep::Lock, false},
      {"the write", FileStep::Write, false}, {"the sync", FileStep::Sync, false},
      {"the close", FileStep::Close, true},
  };
  const std::string earlier = "an earlier printout\r\n\f\r\n";
  for (const auto& s : steps) {
    for (const int signalNumber : {SIGTERM, SIGQUIT, SIGABRT}) {
      SCOPED_TRACE(std::string(s.what) + ", " + strsignal(signalNumber));
      testkit::ScratchDirectory scratch;
      testkit::WriteFile("TOLLIX.PRN", earlier);
      std::string job;
      {
        testkit::TestRig rig;
        PrintWith(rig, &job);  // into memory: the bytes the printout is
      }
      const int status = StatusOfChild([&] {
        FilePrinter printer;
        testkit::TestRig rig(printer);
        InjectStepSignal(s.step, signalNumber);
        PrintWith(rig);
      });
      if (signalNumber == SIGABRT) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
      } else {
        EXPECT_TRUE(EndedByTheHandler(status)) << status;
      }
      EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), s.printed ? earlier + job : earlier);
      EXPECT_EQ(Entries(), std::set<std::string>{"TOLLIX.PRN"});
    }
  }
}

// A directory for the shared file: in memory where the system has one, since the runs write it
// hundreds of times.
fs::path SharedRoot() {
  const fs::path memory = "/dev/shm";
  return fs::is_directory(memory) ? memory : fs::temp_directory_path();
}

TEST(WholeFiles, TwoProgramsQuittingAtOnceLeaveOneWholeFile) {
  testkit::ScratchDirectory scratch;
  const fs::path shared = SharedRoot() / ("tollix-shared-" + std::to_string(::getpid()));
  fs::create_directories(shared);
  const fs::path sharedFile = shared / "TOLLIX.CUM";
  // Two directories whose TOLLIX.CUM is one file through a link, with stores of their own.
  const struct {
    const char* directory;
    int16_t count;
    const char* forum;
  } programs[] = {{"ONE", 6000, "FIRST"}, {"TWO", 6500, "SECOND"}};
  std::string files[2];
  for (int i = 0; i < 2; ++i) {
    fs::create_directory(programs[i].directory);
    testkit::WriteFile(std::string(programs[i].directory) + "/TOLLIX.CNF", kIssueSetup);
    fs::create_symlink(sharedFile, fs::path(programs[i].directory) / "TOLLIX.CUM");
    files[i] = CumulativeBytes(programs[i].count, programs[i].forum);
  }
  constexpr int kRuns = 200;
  int won[2] = {0, 0};
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = ::fork();
      if (children[i] == 0) {
        ::close(start[1]);
        ::alarm(20);
        fs::current_path(programs[i].directory);
        testkit::TestRig rig;
        LoadOrCreateSetup(rig.state);
        HoldRecords(rig.state, programs[i].count, programs[i].forum);
        char go;
        [[maybe_unused]] const ssize_t ignored = ::read(start[0], &go, 1);  // both quit at once
        rig.RunUntilKeysRunOut([&] { Quit(rig.state); });
        ::_exit(rig.state.errors.programLoc == 4 && rig.state.errors.lastFileError == 0 ? 0 : 1);
      }
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string file = testkit::ReadFile(sharedFile.string());
    EXPECT_EQ(file.size() % sizeof(UsageRecord), 0u);
    const bool first = file == files[0];
    const bool second = file == files[1];
    EXPECT_TRUE(first || second) << "a file of " << file.size() << " bytes, neither run's";
    ++won[second ? 1 : 0];
    EXPECT_EQ(Entries(shared), std::set<std::string>{"TOLLIX.CUM"}) << "no temporary file";
    if (HasFailure()) break;
  }
  std::cout << "the file left: " << won[0] << " times the first run's, " << won[1] << " times the second's\n";
  fs::remove_all(shared);
}

}  // namespace
}  // namespace tollix
