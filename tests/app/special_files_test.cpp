// Each kind of special file in the place of "TOLLIX.CNF", "TOLLIX.CUM" and "TOLLIX.PRN": the
// program answers at once, with the error line or the print notice it has for that file.
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "config/setup_file.h"
#include "console/printer.h"
#include "app/quit.h"
#include "program/error_path.h"
#include "reports/builders.h"
#include "reports/pricing.h"
#include "reports/viewer.h"
#include "support/special_files.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, Socket, Terminal, BlockDevice, Directory, DanglingSymlink, FullDevice, NullDevice, LinkElsewhere };

const std::string kSetupBytes = "YM 2400 960012.8022.80" + std::string(40, ' ');

// What stands in the file's place for as long as the row lasts.
struct Held {
  std::unique_ptr<testkit::BoundSocket> socket;
  std::unique_ptr<testkit::PseudoTerminal> terminal;
};

// Puts the special file under the name; false when this system cannot make it.
bool Make(Kind kind, const char* name, Held& held) {
  switch (kind) {
    case Kind::Fifo: return ::mkfifo(name, 0644) == 0;
    case Kind::Socket:
      held.socket = std::make_unique<testkit::BoundSocket>(name);
      return held.socket->bound();
    case Kind::Terminal:
      held.terminal = std::make_unique<testkit::PseudoTerminal>();
      return !held.terminal->path().empty() && ::symlink(held.terminal->path().c_str(), name) == 0;
    case Kind::BlockDevice: return testkit::MakeUnusedBlockDevice(name);
    case Kind::Directory: return fs::create_directory(name);
    case Kind::DanglingSymlink: fs::create_symlink("NOWHERE/FILE", name); return true;
    case Kind::FullDevice: fs::create_symlink("/dev/full", name); return true;
    case Kind::NullDevice: fs::create_symlink("/dev/null", name); return true;
    case Kind::LinkElsewhere:
      // An ordinary file of another directory, holding a setup.
      fs::create_directory("ELSEWHERE");
      testkit::WriteFile("ELSEWHERE/FILE", kSetupBytes);
      fs::create_symlink("ELSEWHERE/FILE", name);
      return true;
  }
  return false;
}

const std::string kPrintNotice = "Report could not be printed to TOLLIX.PRN.";

// What the program says about the file: the text of its error line or notice, or "" when it
// went on without one.
std::string Answer(testkit::TestRig& rig) {
  if (rig.terminal.beeps == 0) return "";
  std::string line = rig.state.display.messageLine;
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

std::string SetupAnswer(testkit::TestRig& rig) {
  rig.terminal.Type(KeyEnter);
  rig.RunUntilKeysRunOut([&] { LoadOrCreateSetup(rig.state); });
  return Answer(rig);
}

std::string CumulativeAnswer(testkit::TestRig& rig) {
  testkit::WriteFile("TOLLIX.CNF", kSetupBytes);
  LoadOrCreateSetup(rig.state);
  rig.state.ingest.store.records.assign(2, UsageRecord{});
  rig.state.ingest.store.count = 1;
  rig.terminal.Type(KeyEnter);
  rig.RunToExit([&] { Quit(rig.state); });
  return Answer(rig);
}

std::string PrinterAnswer(testkit::TestRig& rig) {
  rig.state.ingest.forums.count = 1;
  const Report report = BuildForumsByYear(SourcesOf(rig.state));
  rig.terminal.Type({'P', KeyEnter});
  rig.RunUntilKeysRunOut([&] { ShowReport(rig.state, report); });
  return Answer(rig);
}

TEST(SpecialFiles, EachInThePlaceOfEachFileIsAnsweredAtOnce) {
  const struct {
    const char* what;
    Kind kind;
    std::string setup;       // in the place of TOLLIX.CNF, at start-up
    std::string cumulative;  // in the place of TOLLIX.CUM, at QUIT with the issue flag Y
    std::string printer;     // in the place of TOLLIX.PRN, at the print offer
  } cases[] = {
      {"a FIFO", Kind::Fifo, " [Program Loc  1]  DOS error: Bad file number",
       " [Program Loc  4]  DOS error: Access denied", kPrintNotice},
      {"a socket", Kind::Socket, " [Program Loc  1]  DOS error: Bad file number",
       " [Program Loc  4]  DOS error: Access denied", kPrintNotice},
      {"a terminal", Kind::Terminal, " [Program Loc  1]  DOS error: Bad file number",
       " [Program Loc  4]  DOS error: Access denied", kPrintNotice},
      {"a block device", Kind::BlockDevice, " [Program Loc  1]  DOS error: Bad file number",
       " [Program Loc  4]  DOS error: Access denied", kPrintNotice},
      {"a directory", Kind::Directory, " [Program Loc  2]  DOS error: Bad file number",
       " [Program Loc  4]  DOS error: Access denied", kPrintNotice},
      {"a symlink into a missing directory", Kind::DanglingSymlink, " [Program Loc  2]  DOS error: Bad file number",
       " [Program Loc  4]  DOS error: File not found", kPrintNotice},
      {"/dev/full", Kind::FullDevice, "", " [Program Loc  4]  DOS error: Disk is full", kPrintNotice},
      {"/dev/null", Kind::NullDevice, " [Program Loc  1]  DOS error: Input past end", "", ""},
      {"a symlink to a file elsewhere", Kind::LinkElsewhere, "", "", ""},
  };
  const struct {
    const char* name;
    std::function<std::string(testkit::TestRig&)> answer;
    std::string (*expected)(decltype(cases[0]));  // the case, by const reference
  } files[] = {
      {"TOLLIX.CNF", SetupAnswer, [](const auto& c) { return c.setup; }},
      {"TOLLIX.CUM", CumulativeAnswer, [](const auto& c) { return c.cumulative; }},
      {"TOLLIX.PRN", PrinterAnswer, [](const auto& c) { return c.printer; }},
  };
  for (const auto& c : cases) {
    for (const auto& file : files) {
      SCOPED_TRACE(std::string(c.what) + " as " + file.name);
      testkit::ScratchDirectory scratch;
      Held held;
      if (!Make(c.kind, file.name, held)) {
        std::cout << "not made here, so not tried: " << c.what << " as " << file.name << "\n";
        continue;
      }
      FilePrinter printer;
      testkit::TestRig rig(printer);
      ::alarm(10);  // a wait on the other end of a FIFO or socket would end the test here
      const bool link = fs::is_symlink(file.name);
      EXPECT_EQ(file.answer(rig), file.expected(c));
      ::alarm(0);
      EXPECT_EQ(fs::is_symlink(file.name), link) << "a symlink in the file's place stays";
      if (held.terminal) {
        // Nothing of the file's bytes went to the screen.
        pollfd output{held.terminal->master(), POLLIN, 0};
        EXPECT_EQ(::poll(&output, 1, 0), 0) << output.revents;
      }
    }
  }
}

}  // namespace
}  // namespace tollix
