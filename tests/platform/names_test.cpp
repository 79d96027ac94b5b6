// The case-blind name lookup: which directory entry a name of the program refers to.
#include "platform/names.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

// Every row looks up AUTOSIG.MAR. In byte order capitals come before small letters, so
// "Autosig.Mar" beats "aUTOSIG.MAR" and "autosig.mar", although the last is created first.
TEST(FindFileName, TheExactNameFirstThenTheFirstCaseBlindMatch) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    // With no match this is the name asked for, so a caller can create the file under it.
    std::string found;
  } cases[] = {
      {"nothing there: the name itself, for creating", {}, {}, "AUTOSIG.MAR"},
      {"only a lower-case copy", {"autosig.mar"}, {}, "autosig.mar"},
      {"both: the exact name", {"autosig.mar", "AUTOSIG.MAR"}, {}, "AUTOSIG.MAR"},
      {"several: the first in byte order", {"autosig.mar", "Autosig.Mar", "aUTOSIG.MAR"}, {}, "Autosig.Mar"},
      {"a longer or shorter name is another name", {"AUTOSIG.MA", "AUTOSIG.MARX"}, {}, "AUTOSIG.MAR"},
      {"a directory is an entry like any other", {}, {"autosig.mar"}, "autosig.mar"},
      {"only letters fold", {"AUTOSIG_MAR"}, {}, "AUTOSIG.MAR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory directory;
    for (const std::string& name : c.files) testkit::WriteFile(name, "x");
    for (const std::string& name : c.directories) std::filesystem::create_directory(name);
    EXPECT_EQ(FindFileName("AUTOSIG.MAR"), c.found);
  }
}

// A check that follows the link would find nothing and fall through to tollix.cnf. The entry
// itself has to count.
TEST(FindFileName, ADanglingSymlinkOfTheExactNameIsThatName) {
  testkit::ScratchDirectory directory;
  std::filesystem::create_symlink("NOWHERE/TOLLIX.CNF", "TOLLIX.CNF");
  testkit::WriteFile("tollix.cnf", "x");
  EXPECT_EQ(FindFileName("TOLLIX.CNF"), "TOLLIX.CNF");
}

TEST(SameNameIgnoringCase, LettersOnly) {
  EXPECT_TRUE(SameNameIgnoringCase("Tollix.Cnf", "TOLLIX.CNF"));
  EXPECT_FALSE(SameNameIgnoringCase("TOLLIX.CN", "TOLLIX.CNF"));
  // These two bytes differ by 0x20, just as a capital and its small letter do in ASCII.
  EXPECT_FALSE(SameNameIgnoringCase("\xC9", "\xE9")) << "bytes above 127 are not letters here";
  // 0x5B and 0x7B also differ by 0x20, so folding that bit without testing for a letter would
  // wrongly match them.
  EXPECT_FALSE(SameNameIgnoringCase("[", "{"));
}

}  // namespace
}  // namespace tollix
