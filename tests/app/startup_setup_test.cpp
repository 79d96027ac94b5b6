// Start-up with each state of "TOLLIX.CNF": the first start, and the files that end the program
// before any log is read.
#include "app/startup.h"

#include <cstring>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "console/colour_set.h"
#include "support/special_files.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;
using testkit::BoundSocket;

// Runs the start-up in a scratch directory and checks the setup file, the state and the screen.
// Without a setup file it must write these default bytes and go on to the menu. With one it cannot
// use, it must show an error line and end after a key, leaving the file as it was.
const std::string kDefaultBytes = "NM 2400 960012.8022.80" + std::string(40, ' ');

TEST(LoadOrCreateSetup, FirstStartThroughStartUpRunsInMono) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  // Start-up runs on into the main menu, which waits for a key the script does not have.
  EXPECT_FALSE(rig.RunUntilKeysRunOut([&] { RunProgram(rig.state); }));
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), kDefaultBytes);
  EXPECT_EQ(rig.state.display.colours, kMonoColours);
  EXPECT_EQ(rig.state.setup.baud1, 2400);
  // The file's 12.80 becomes 12800 and its 22.80 becomes 22800: rates are held in thousandths.
  EXPECT_EQ(rig.state.setup.rate1, 12800);
  EXPECT_EQ(rig.state.setup.rate2, 22800);
  // Offsets count from 0, so the two speeds stand in columns 16 to 19 and 36 to 39 of the heading.
  EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading].substr(15, 4), "2400");
  EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading].substr(35, 4), "9600");
}

TEST(LoadOrCreateSetup, FailuresShowTheErrorLineAndEndBeforeAnyLogIsRead) {
  enum class Make { Short, Empty, Directory, Socket };
  const struct {
    const char* what;
    Make make;
    const char* line;
  } cases[] = {
      {"30 bytes", Make::Short, " [Program Loc  1]  DOS error: Input past end"},
      {"an empty file", Make::Empty, " [Program Loc  1]  DOS error: Input past end"},
      {"a directory of that name", Make::Directory, " [Program Loc  2]  DOS error: Bad file number"},
      {"a file that cannot be opened", Make::Socket, " [Program Loc  1]  DOS error: Bad file number"},
  };
  const std::string shortFile = kDefaultBytes.substr(0, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each failure runs twice: without a key, to see the notice while it waits, and with ENTER, to
    // see what the end leaves.
    for (bool pressKey : {false, true}) {
      testkit::ScratchDirectory scratch;
      // Declared outside the switch so that the socket stays bound until the checks of this pass
      // are done.
      std::unique_ptr<BoundSocket> socket;
      switch (c.make) {
        case Make::Short: testkit::WriteFile("TOLLIX.CNF", shortFile); break;
        case Make::Empty: testkit::WriteFile("TOLLIX.CNF", ""); break;
        case Make::Directory: fs::create_directory("TOLLIX.CNF"); break;
        case Make::Socket:
          socket = std::make_unique<BoundSocket>("TOLLIX.CNF");
          ASSERT_TRUE(socket->bound());
          break;
      }
      // A log is there to be read, so the blank status line and the empty count below show that
      // start-up stopped before it.
      testkit::WriteFile("AUTOSIG.JAN", "01-05-1994,2400, 10:00:00,IBMNET,12.3,IBMNET\r\n");
      testkit::TestRig rig;

      if (!pressKey) {
        // The notice, while it waits for its key.
        EXPECT_FALSE(rig.RunUntilKeysRunOut([&] { RunProgram(rig.state); }));
        std::string expected = c.line;
        // The message fills columns 1 to 54, and the 25 characters of the key prompt follow from
        // column 55.
        expected.resize(54, ' ');
        EXPECT_EQ(rig.Text(25, 1, 54), expected);
        EXPECT_EQ(rig.Text(25, 55, 79), " [ENTER]  to Continue ...");
        EXPECT_TRUE(rig.AttrRun(25, 1, 54, kMonoColours.alert));
        EXPECT_EQ(rig.Text(1), std::string(80, ' ')) << "the status line of the log reading is not drawn";
        EXPECT_TRUE(rig.console.screen.cursorVisible);
        continue;
      }

      rig.terminal.Type(KeyEnter);
      EXPECT_EQ(rig.RunToExit([&] { RunProgram(rig.state); }), 0);
      // The screen row is blank again after the key, so the text is checked in the state, which
      // still holds it.
      EXPECT_EQ(rig.state.display.messageLine.substr(0, std::strlen(c.line)), c.line);
      EXPECT_EQ(rig.Text(25), std::string(80, ' '));
      EXPECT_EQ(rig.console.screen.cursorRow, 24);
      EXPECT_EQ(rig.console.screen.cursorColumn, 1);
      EXPECT_EQ(rig.state.display.countText, "") << "no log was read";
      // The unusable file must survive: start-up may not replace it with the defaults.
      switch (c.make) {
        case Make::Short: EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), shortFile); break;
        case Make::Empty: EXPECT_EQ(fs::file_size("TOLLIX.CNF"), 0u); break;
        case Make::Directory: EXPECT_TRUE(fs::is_directory("TOLLIX.CNF")); break;
        case Make::Socket: EXPECT_TRUE(fs::is_socket("TOLLIX.CNF")); break;
      }
    }
  }
}

}  // namespace
}  // namespace tollix
