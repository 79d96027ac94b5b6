// "TOLLIX.CNF": loading, creating and saving the setup, and the values derived from its texts.
#include "config/setup_file.h"

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "program/error_path.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;

// Runs the setup file's load, create and save steps in scratch directories and compares both the
// file and the record in memory byte for byte. The record is 62 characters without separators:
// issue flag, display mode, two bauds and two rates of five each, then five forum names of eight.
// Loading also derives the numbers and the baud heading from these texts, and the last tests check
// that derivation on its own. File errors are read from the state, where the code leaves its last
// error and program location.
const std::string kDefaultBytes = "NM 2400 960012.8022.80" + std::string(40, ' ');

// The record's memory taken as characters, so that it can be compared directly with the file's
// content.
std::string RecordBytes(const Setup& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// The fields have no terminating NUL, so the length comes from the array type. Trailing blanks
// stay in the text.
template <size_t N>
std::string Text(const std::array<char, N>& field) {
  return std::string(field.data(), N);
}

TEST(LoadOrCreateSetup, FirstStartWritesTheDefaultFile) {
  testkit::ScratchDirectory scratch;
  testkit::TestRig rig;
  LoadOrCreateSetup(rig.state);

  EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), kDefaultBytes);
  EXPECT_EQ(RecordBytes(rig.state.setup.record), kDefaultBytes);
  EXPECT_EQ(rig.state.errors.lastFileError, 0);
  // Location 2 shows that the create path ran; a load of an existing file ends with 1.
  EXPECT_EQ(rig.state.errors.programLoc, 2);
  const SetupState& setup = rig.state.setup;
  EXPECT_EQ(setup.baud1, 2400);
  EXPECT_EQ(setup.baud2, 9600);
  EXPECT_EQ(setup.rate1, 12800);
  EXPECT_EQ(setup.rate2, 22800);
  for (const Name8& forum : setup.freeForums) EXPECT_EQ(forum, kBlankName);
  EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading],
            "           ____2400 Baud____   ____9600 Baud____     ______Total______");
  EXPECT_EQ(rig.terminal.presents, 0) << "no screen is shown and no key is asked for";
}

TEST(LoadOrCreateSetup, AnExistingFileIsUsedAsItIsAndLeftUnchanged) {
  std::string junk;
  // 37 is odd and so shares no factor with 256, which makes all 62 bytes different. They include
  // control bytes and bytes above 127: i = 4 gives 148, i = 7 gives 259 - 256 = 3.
  for (int i = 0; i < 62; ++i) junk.push_back(static_cast<char>(i * 37 % 256));
  const struct {
    const char* what;
    std::string file;
    // Empty where the file is exactly one record long; the comparison then uses the file's own
    // bytes.
    std::string record;  // the first 62 bytes
  } cases[] = {
      {"settings", "YC 1200144007.50040.00IBMNET  CIS     " + std::string(24, ' '), ""},
      {"a longer file", kDefaultBytes + "tail after the record", kDefaultBytes},
      {"all NULs", std::string(62, '\0'), ""},
      {"all 0xFF", std::string(62, '\xFF'), ""},
      {"arbitrary bytes", junk, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    testkit::WriteFile("TOLLIX.CNF", c.file);
    testkit::TestRig rig;
    LoadOrCreateSetup(rig.state);
    EXPECT_EQ(RecordBytes(rig.state.setup.record), c.record.empty() ? c.file : c.record);
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), c.file);
    EXPECT_EQ(rig.state.errors.lastFileError, 0);
    EXPECT_EQ(rig.state.errors.programLoc, 1);
    // Whatever baud such bytes yield, it must fill its four places exactly, or the heading's
    // length would change.
    EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading].size(), 70u);
  }
}

TEST(LoadOrCreateSetup, SettingsFromTheFileAreDerived) {
  testkit::ScratchDirectory scratch;
  // Cut into fields this reads "Y", "C", " 1200", "14400", "7.500", "40.00", then the forums. The
  // second baud has five digits, which is why the heading shows "%400" while the derived number is
  // still 14400.
  testkit::WriteFile("TOLLIX.CNF", "YC 1200144007.50040.00IBMNET  CIS     " + std::string(24, ' '));
  testkit::TestRig rig;
  LoadOrCreateSetup(rig.state);
  const SetupState& setup = rig.state.setup;
  EXPECT_EQ(setup.baud1, 1200);
  EXPECT_EQ(setup.baud2, 14400);
  EXPECT_EQ(setup.rate1, 7500);
  EXPECT_EQ(setup.rate2, 40000);
  EXPECT_EQ(Text(setup.freeForums[0]), "IBMNET  ");
  EXPECT_EQ(Text(setup.freeForums[1]), "CIS     ");
  EXPECT_EQ(setup.freeForums[2], kBlankName);
  EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading].substr(15, 4), "1200");
  EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading].substr(35, 4), "%400");
}

// Saving overwrites the first 62 bytes in place and must not truncate the file first, or whatever
// follows the record would be lost.
TEST(SaveSetup, ALongerFileKeepsItsTail) {
  testkit::ScratchDirectory scratch;
  const std::string tail = "\r\nbytes after the record stay\x1A";
  testkit::WriteFile("TOLLIX.CNF", kDefaultBytes + tail);
  testkit::TestRig rig;
  LoadOrCreateSetup(rig.state);
  // The record is changed directly and nothing is derived again: saving writes the record's texts,
  // not the numbers made from them.
  rig.state.setup.record.issueFlag = 'Y';
  rig.state.setup.record.rate2Text = {'2', '5', '.', '0', '0'};
  SaveSetup(rig.state);
  EXPECT_EQ(rig.state.errors.lastFileError, 0);
  EXPECT_EQ(rig.state.errors.programLoc, 2);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), "YM 2400 960012.8025.00" + std::string(40, ' ') + tail);
}

TEST(LoadOrCreateSetup, AFileOfAnyCaseIsReadAndSavedInPlace) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("Tollix.Cnf", "YC 1200 960012.8022.80" + std::string(40, ' ') + "tail");
  testkit::TestRig rig;
  LoadOrCreateSetup(rig.state);
  EXPECT_EQ(rig.state.setup.baud1, 1200);
  rig.state.setup.record.issueFlag = 'N';
  SaveSetup(rig.state);
  EXPECT_EQ(rig.state.errors.lastFileError, 0);
  EXPECT_EQ(testkit::ReadFile("Tollix.Cnf"), "NC 1200 960012.8022.80" + std::string(40, ' ') + "tail");
  // With a case-sensitive file system, saving under the fixed upper-case name would create a
  // second file beside "Tollix.Cnf". Counting the entries catches that even when the content above
  // is right.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++entries;
  EXPECT_EQ(entries, 1u) << "no upper-case twin was made";
}

TEST(CreateSetupFile, AFailedCreationLeavesNoFileAndTheNextStartMakesAGoodOne) {
  const struct {
    const char* what;
    FileFault fault;
    const char* line;
  } cases[] = {
      {"a full disk after the create", FileFault::ShortWrite, " [Program Loc  2]  DOS error: Disk is full"},
      {"a failing disk after the write", FileFault::FailedSync, " [Program Loc  2]  DOS error: Device I/O error"},
      {"no rename into place", FileFault::FailedRename, " [Program Loc  2]  DOS error: Bad file number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    {
      // The inner block ends this rig before the second start, which gets a new state but the same
      // directory.
      testkit::TestRig rig;
      // Answers the key wait at the error line; without it the run would stop there instead of
      // reaching the exit.
      rig.terminal.Type(KeyEnter);
      InjectFileFault(c.fault);
      EXPECT_EQ(rig.RunToExit([&] { LoadOrCreateSetup(rig.state); }), 0);
      // The fault is set apart from the rig, so it is cleared here to keep it from reaching the
      // start that follows.
      InjectFileFault(FileFault::None);
      EXPECT_EQ(rig.state.display.messageLine.substr(0, std::strlen(c.line)), c.line);
      // A directory iterator equals the default-constructed end iterator exactly when there is no
      // entry to visit.
      EXPECT_EQ(fs::directory_iterator("."), fs::directory_iterator()) << "neither the file nor a temporary one";
    }
    // A short file left by the failed attempt would be taken as an existing one and stop this
    // start with "Input past end". It succeeds because the directory is empty again.
    testkit::TestRig next;
    LoadOrCreateSetup(next.state);
    EXPECT_EQ(next.state.errors.lastFileError, 0);
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), kDefaultBytes);
  }
}

TEST(SaveSetup, FailuresAreLeftForTheCallerToCheck) {
  const struct {
    const char* what;
    bool directory;  // else a link to a device that is always full
    FileError error;
  } cases[] = {
      {"a directory of that name", true, file_error::kBadFileNumber},
      {"a full disk", false, file_error::kDiskFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    if (c.directory) {
      fs::create_directory("TOLLIX.CNF");
    } else {
      // On Linux each write to this device fails with "no space left", which stands in for a full
      // disk without filling one.
      fs::create_symlink("/dev/full", "TOLLIX.CNF");
    }
    testkit::TestRig rig;
    SaveSetup(rig.state);  // no exit here: at quit the caller checks with its own location
    EXPECT_EQ(rig.state.errors.lastFileError, c.error);
    EXPECT_EQ(rig.state.errors.programLoc, 2);
    EXPECT_EQ(rig.terminal.beeps, 0);
  }
}

// With a point, the text is read as dollars and a fraction: "12.80" is 12800. Without one, the
// number already counts thousandths, so "12   " is 12 and not 12000. Text without digits gives 0.
TEST(RateToThousandths, WorkedCases) {
  const struct {
    std::string text;
    // 32 bits are needed: 40.00 becomes 40000, above the 32767 that a signed 16-bit number can
    // hold.
    int32_t thousandths;
  } cases[] = {
      {"12.80", 12800},
      {"22.80", 22800},
      {" 9.50", 9500},
      {".25  ", 250},
      {"123.4", 23400},  // only the last two digits before the point count
      {"-1.00", -1000},
      {"ab.cd", 0},
      {"13000", 13000},  // no point: thousandths
      {"12   ", 12},
      {"40.00", 40000},  // above 16 bits, and still positive
      {"99.99", 99990},
      {"32.77", 32770},
      {"1.2.3", 12},      // only the first point counts: digits "012.3"
      {"5.", 5000},
      {"     ", 0},
      {"", 0},
      {"1.23456789", 1234},  // longer texts: the fraction keeps its first five characters
      {"123456.7", 45700},   // and the dollars their first five
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RateToThousandths(c.text), c.thousandths) << '"' << c.text << '"';
  }
}

// The derived number and the heading are limited separately. "38400" first wraps to 38400 - 65536
// = -27136, and that no longer fits four places, so the heading shows "%136". "-1200" is kept in
// full as a number, but its sign makes it five characters, hence "%200".
TEST(DeriveSetupValues, BaudsKeepTheLow16BitsAndFillTheHeading) {
  const struct {
    std::string text;
    int16_t baud;
    const char* heading;
  } cases[] = {
      {" 2400", 2400, "2400"},
      {"  300", 300, " 300"},
      {"24.00", 24, "  24"},
      {"abcde", 0, "   0"},
      {"   -1", -1, "  -1"},
      {"14400", 14400, "%400"},   // five digits: the field's overflow form
      {"38400", -27136, "%136"},  // the low 16 bits, as a log's baud is read
      {"-1200", -1200, "%200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testkit::TestRig rig;
    // Each text must be exactly five characters: fewer would leave old characters in the field,
    // more would be written past its end.
    std::copy(c.text.begin(), c.text.end(), rig.state.setup.record.baud1Text.begin());
    std::copy(c.text.begin(), c.text.end(), rig.state.setup.record.baud2Text.begin());
    DeriveSetupValues(rig.state.setup, rig.state.texts);
    EXPECT_EQ(rig.state.setup.baud1, c.baud);
    EXPECT_EQ(rig.state.setup.baud2, c.baud);
    const std::string expected =
        std::string("           ____") + c.heading + " Baud____   ____" + c.heading + " Baud____     ______Total______";
    EXPECT_EQ(rig.state.texts.headingLines[heading::kBaudHeading], expected);
  }
}

TEST(DeriveSetupValues, RatesAndFreeForumsFollowTheRecord) {
  testkit::TestRig rig;
  auto& record = rig.state.setup.record;
  record.rate1Text = {'4', '0', '.', '0', '0'};
  record.rate2Text = {' ', '9', '.', '5', '0'};
  // The last of the five forums, set so that a copy that stops early would be noticed.
  record.freeForum[4] = {'C', 'A', 'T', 'C', 'H', 'A', 'L', 'L'};
  DeriveSetupValues(rig.state.setup, rig.state.texts);
  EXPECT_EQ(rig.state.setup.rate1, 40000);
  EXPECT_EQ(rig.state.setup.rate2, 9500);
  EXPECT_EQ(rig.state.setup.freeForums, record.freeForum);
}

}  // namespace
}  // namespace tollix
