// No temporary file of a setup file being created is left behind: the signals that end the
// program remove it on the way out, and the next start removes one that a kill left.
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/setup_file.h"
#include "console/terminal_signals.h"
#include "platform/files.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

// In a child process with the program's signal handlers, the start-up's creation of the setup
// file, with the signal raised in the middle of it; how the child ended, as waitpid says.
int StatusOfStartKilledBy(int signalNumber) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    const rlimit noCore{0, 0};  // a crash leaves no core file in the directory
    ::setrlimit(RLIMIT_CORE, &noCore);
    PrepareTerminalRestore({});  // no terminal: the handlers write nothing
    InstallTerminalSignals(false, {}, {});
    InjectSignalDuringCreate(signalNumber);
    testkit::TestRig rig;
    rig.terminal.Type(KeyEnter);
    rig.RunUntilKeysRunOut([&] { LoadOrCreateSetup(rig.state); });
    ::_exit(99);  // the signal did not end the start
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST(SetupLeftovers, ASignalThatEndsTheProgramDuringTheCreationRemovesTheTemporaryFile) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    testkit::ScratchDirectory scratch;
    const int status = StatusOfStartKilledBy(signalNumber);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Entries(), std::set<std::string>{}) << "neither the temporary file nor TOLLIX.CNF";
  }
}

TEST(SetupLeftovers, ACrashDuringTheCreationRemovesItToo) {
  for (int signalNumber : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    testkit::ScratchDirectory scratch;
    const int status = StatusOfStartKilledBy(signalNumber);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(Entries(), std::set<std::string>{});
  }
}

TEST(SetupLeftovers, TheNextStartRemovesWhatAKillLeftWhenItsCreatorIsGone) {
  testkit::ScratchDirectory scratch;
  const int status = StatusOfStartKilledBy(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  const std::set<std::string> left = Entries();
  ASSERT_EQ(left.size(), 1u);
  const std::string leftover = *left.begin();
  ASSERT_TRUE(CreatorOfTemporary(leftover).has_value()) << leftover;

  // Beside it: the temporary file of a process that still runs (this one's parent), one that
  // carries this process's own id (a process before it had that id), and names that only look
  // like a temporary file.
  const std::string running = TemporaryFileName(static_cast<long>(::getppid()));
  const std::string ownId = TemporaryFileName(static_cast<long>(::getpid()));
  for (const std::string& name : {running, ownId, std::string("TLX0000W.TMP"), std::string("tlx00001.tmp"),
                                  std::string("TLX00001.TMPX")}) {
    testkit::WriteFile(name, "NM");
  }
  testkit::TestRig rig;
  LoadOrCreateSetup(rig.state);
  EXPECT_EQ(rig.state.errors.lastFileError, file_error::kNone);
  EXPECT_EQ(Entries(), (std::set<std::string>{"TOLLIX.CNF", running, "TLX0000W.TMP", "tlx00001.tmp", "TLX00001.TMPX"}));
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF").size(), 62u);
}

TEST(SetupLeftovers, TheTemporaryNameCarriesItsCreator) {
  for (long id : {1L, 31L, 32L, 4194304L, 33554431L}) {
    const std::string name = TemporaryFileName(id);
    EXPECT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(CreatorOfTemporary(name), id) << name;
  }
  EXPECT_EQ(TemporaryFileName(1), "TLX00001.TMP");
  EXPECT_EQ(TemporaryFileName(32 * 32 + 31), "TLX0010V.TMP");
  for (const char* name : {"TLX00000.TMP", "TLX0000W.TMP", "TLX0001.TMP", "TLX000001.TMP", "tlx00001.TMP", "TLX00001.tmp"}) {
    EXPECT_FALSE(CreatorOfTemporary(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace tollix
