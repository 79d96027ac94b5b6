// Start-up: the program state's start values, and the run up to its first key wait for each kind
// of setup file.
#include "app/startup.h"

#include <filesystem>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "console/colour_set.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

// Reads a fresh rig's state for the texts and tables a run begins with, then drives the start-up
// code itself over real files in a scratch directory. A start-up run is scripted by the keys typed
// beforehand: with none, it stops at the first key wait, and the screen last shown there is
// examined. The last test goes one level up, to the exit status, and watches through a callback
// and a temporary file in which order the terminal is given back and the error message written.
TEST(StartValues, FixedTexts) {
  testkit::TestRig rig;
  const ShellTexts& t = rig.state.texts;
  EXPECT_EQ(t.titleColumn, 33);
  EXPECT_EQ(t.headingLines[heading::kStatusTemplate].size(), 79u);
  // Offset 68 is screen column 69. "Limit=" and a five-character number take eleven places, which
  // ends the line at its 79.
  EXPECT_EQ(t.headingLines[heading::kStatusTemplate].find("Limit="), 68u);
  EXPECT_EQ(t.headingLines[heading::kBaudHeading].size(), 70u);
  // Offsets 15 and 35 hold four-character placeholders that DeriveSetupValues later replaces with
  // the two bauds, so the text around them must not shift.
  EXPECT_EQ(t.headingLines[heading::kBaudHeading].substr(15, 4), "nnnn");
  EXPECT_EQ(t.headingLines[heading::kBaudHeading].substr(35, 4), "nnnn");
  EXPECT_EQ(t.headingLines[heading::kColumnHeading], t.headingLines[heading::kForumColumns]);
  EXPECT_EQ(t.menuPrompt.size(), 46u);
  // Items count from 1, as do the day labels and month names below. The 29 is also the width
  // compared when the menu is looked for on row 5.
  for (int item = 1; item <= 6; ++item) EXPECT_EQ(t.menuItems[static_cast<size_t>(item)].size(), 29u);
  EXPECT_EQ(t.dayLabels[1], "01");
  EXPECT_EQ(t.dayLabels[31], "31");
  EXPECT_EQ(t.monthNames[12], "DEC");
  EXPECT_EQ(rig.state.menu.chosenMonth, 0);
  EXPECT_EQ(rig.state.errors.programLoc, 0);
  EXPECT_EQ(rig.state.display.messageLine, std::string(54, ' '));
  EXPECT_TRUE(rig.state.display.countText.empty());
  EXPECT_EQ(rig.state.ingest.forums.names[1], kBlankName);
  EXPECT_EQ(rig.state.ingest.logFileNames[3], "AUTOSIG.MAR");
  EXPECT_EQ(rig.state.ingest.cumulativeFileName, "TOLLIX.CUM");
}

TEST(StartValues, PrintTitleLineCarriesTodaysDate) {
  testkit::TestRig rig;
  rig.system.today = CalendarDate{1994, 3, 5};
  // The rig's texts were already filled when it was built, so after the change of date they must
  // be filled again for the title line to show it.
  FillStartValues(rig.state);
  const std::string& line = rig.state.texts.headingLines[heading::kPrintTitle];
  // An assertion that ends the test, because substr throws when its start lies past the end. The
  // parts checked below add up to the whole: 10 + 15 + 14 + 36 = 75.
  ASSERT_EQ(line.size(), 75u);
  EXPECT_EQ(line.substr(0, 10), "03-05-1994");
  EXPECT_EQ(line.substr(10, 15), std::string(15, ' '));
  EXPECT_EQ(line.substr(25, 14), " TOLLIX v 1.0 ");
  EXPECT_EQ(line.substr(39), std::string(36, ' '));
}

// The whole start-up over one log of two records, up to the first key the program waits for:
// the main menu, or the error line when the setup file cannot be used.
TEST(RunProgram, EachKindOfSetupFileUpToTheFirstKeyWait) {
  // Two bauds and two rates of five characters each, then five blank forum names of eight: 20 + 40
  // = 60 bytes. The two letters put before it, issue flag and display mode, make the full 62-byte
  // record.
  const std::string kSetupTail = " 2400 960012.8022.80" + std::string(40, ' ');
  const struct {
    const char* name;
    std::optional<std::string> setupFile;  // none: no TOLLIX.CNF
    ColourSet colours;                     // in force at the first key wait
    std::string row1;                      // columns 1 to 12 of row 1
    bool logsRead;
  } cases[] = {
      {"no file", std::nullopt, kMonoColours, "# Recs=    2", true},
      {"Mono", "NM" + kSetupTail, kMonoColours, "# Recs=    2", true},
      {"Color", "NC" + kSetupTail, kColorColours, "# Recs=    2", true},
      {"any other letter", "Nx" + kSetupTail, kColorColours, "# Recs=    2", true},
      {"unreadable (30 bytes)", ("NC" + kSetupTail).substr(0, 30), kMonoColours, std::string(12, ' '), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own directory: the "no file" case leaves a TOLLIX.CNF behind, which a
    // later case would otherwise find.
    testkit::ScratchDirectory directory;
    testkit::TestRig rig;
    testkit::WriteFile("AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,0,12.3,ALPHA\r\n03-16-1994,9600,T09:00:00,0,1.0,BETA\r\n");
    if (c.setupFile) testkit::WriteFile("TOLLIX.CNF", *c.setupFile);

    // No key was typed, so the run ends at the first read of the keyboard. False means the program
    // was still waiting, not that it finished.
    EXPECT_FALSE(rig.RunUntilKeysRunOut([&] { RunProgram(rig.state); }));
    const Screen& waiting = rig.terminal.lastShown;
    EXPECT_EQ(rig.state.display.colours, c.colours);
    EXPECT_EQ(waiting.RowText(1).substr(0, 12), c.row1);
    if (c.logsRead) {
      // Column 1 belongs to the fixed text "# Recs=", column 12 to the last digit of the count, so
      // the two attributes prove that both were drawn in the chosen set.
      EXPECT_EQ(waiting.At(1, 1)->attribute, c.colours.normal);
      EXPECT_EQ(waiting.At(1, 12)->attribute, c.colours.emphasis);
      EXPECT_EQ(waiting.RowText(5).substr(25, 29), rig.state.texts.menuItems[1]) << "the main menu waits";
      EXPECT_EQ(rig.state.ingest.store.count, 2);
      EXPECT_EQ(rig.state.ingest.forums.count, 3);
    } else {
      // Location 1 is the one a plain load of the setup file leaves behind. The 44 characters are
      // the length of the expected text; the rest of the row is not compared.
      EXPECT_EQ(waiting.RowText(25).substr(0, 44), " [Program Loc  1]  DOS error: Input past end");
      EXPECT_EQ(rig.state.ingest.store.count, 0);
      EXPECT_TRUE(rig.state.ingest.store.records.empty()) << "the store was never sized";
    }
    // A missing file is created with 62 bytes. A file that was there keeps its size, even the
    // 30-byte one that could not be used.
    EXPECT_EQ(std::filesystem::file_size("TOLLIX.CNF"), c.setupFile ? c.setupFile->size() : 62u);
  }
}

// A terminal whose keyboard fails: an exception the program does not expect reaches the top.
struct FailingTerminal : testkit::RecordingTerminal {
  KeyCode ReadKey() override { throw std::runtime_error("the keyboard is gone"); }
};

// Gives back what was written to the file so far, up to 256 bytes. The rewind is needed both to
// start at the beginning and to switch the stream from writing to reading.
std::string Written(std::FILE* file) {
  std::string text(256, '\0');
  std::rewind(file);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  return text;
}

TEST(RunToExitStatus, TheProgramsOwnEndOrAnInternalError) {
  testkit::ScratchDirectory directory;
  {
    testkit::TestRig rig;
    rig.terminal.Type(KeyEsc);  // QUIT from the menu
    std::FILE* errors = std::tmpfile();
    bool givenBack = false;
    EXPECT_EQ(RunToExitStatus(rig.state, [&] { givenBack = true; }, errors), 0);
    EXPECT_FALSE(givenBack) << "the caller gives the terminal back after a normal end";
    EXPECT_EQ(Written(errors), "");
    std::fclose(errors);
  }
  {
    // Terminal and printer are declared before the rig that is built on them, so they are
    // destroyed after it.
    FailingTerminal terminal;
    MemoryPrinter printer;
    tools::ProgramRig rig(terminal, printer);
    std::FILE* errors = std::tmpfile();
    // -1 stands for "never called". A 0 afterwards therefore shows two things: the callback ran,
    // and the error file was still empty at that moment.
    long writtenWhenGivenBack = -1;
    EXPECT_EQ(RunToExitStatus(rig.state, [&] { writtenWhenGivenBack = std::ftell(errors); }, errors), 1);
    EXPECT_EQ(writtenWhenGivenBack, 0) << "the terminal is given back before the message";
    EXPECT_EQ(Written(errors), "tollix: stopped by an internal error: the keyboard is gone\n");
    std::fclose(errors);
  }
}

}  // namespace
}  // namespace tollix
