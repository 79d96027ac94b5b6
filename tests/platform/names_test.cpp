// The case-blind name lookup: which directory entry a name of the program refers to.
#include "platform/names.h"

#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

// Pins how a name of the program is matched to a directory entry. FindFileName prefers the exact
// name, then the first case-blind match in byte order, and otherwise returns the name it was
// given, ready for creating. FindOrdinaryFile searches in the same order but skips what is not a
// regular file, and gives nullopt when nothing is left. The cases need a file system that keeps
// names differing only in case apart.
TEST(FindFileName, TheExactNameFirstThenTheFirstCaseBlindMatch) {
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    // Upper-case letters come before lower-case ones in byte order, so "Autosig.Mar" wins over
    // "aUTOSIG.MAR" and "autosig.mar".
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

// The lookup has to see the link itself. If it followed the link, the missing target would make
// the exact name look absent, and tollix.cnf would be taken instead.
TEST(FindFileName, ADanglingSymlinkOfTheExactNameIsThatName) {
  testkit::ScratchDirectory directory;
  std::filesystem::create_symlink("NOWHERE/TOLLIX.CNF", "TOLLIX.CNF");
  testkit::WriteFile("tollix.cnf", "x");
  EXPECT_EQ(FindFileName("TOLLIX.CNF"), "TOLLIX.CNF");
}

// A log is only an ordinary file: whatever else has its name is passed over, and hides nothing.
TEST(FindOrdinaryFile, PassesOverWhatIsNoOrdinaryFile) {
  enum Kind { kFile, kDirectory, kFifo, kLinkToFile, kDanglingLink };
  const struct {
    const char* what;
    std::vector<std::pair<std::string, Kind>> entries;
    // In the byte-order row the directory and the FIFO sort first and are skipped; "autosig.maR"
    // then beats "autosig.mar" because 'R' sorts before 'r', although it is listed last.
    std::optional<std::string> found;
  } cases[] = {
      {"nothing there", {}, std::nullopt},
      {"the exact name", {{"AUTOSIG.MAR", kFile}, {"autosig.mar", kFile}}, "AUTOSIG.MAR"},
      {"a lower-case copy alone", {{"autosig.mar", kFile}}, "autosig.mar"},
      {"a directory of the exact name", {{"AUTOSIG.MAR", kDirectory}, {"autosig.mar", kFile}}, "autosig.mar"},
      {"a FIFO of the exact name", {{"AUTOSIG.MAR", kFifo}, {"autosig.mar", kFile}}, "autosig.mar"},
      {"a link to nowhere", {{"AUTOSIG.MAR", kDanglingLink}, {"autosig.mar", kFile}}, "autosig.mar"},
      {"a link to a file is one", {{"AUTOSIG.MAR", kLinkToFile}, {"autosig.mar", kFile}}, "AUTOSIG.MAR"},
      {"the first ordinary one in byte order",
       {{"Autosig.Mar", kDirectory}, {"autosig.MAR", kFifo}, {"autosig.mar", kFile}, {"autosig.maR", kFile}}, "autosig.maR"},
      {"only what is no file", {{"AUTOSIG.MAR", kDirectory}, {"autosig.mar", kFifo}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory directory;
    // Made for each case so that kLinkToFile has something to point at; its name cannot match
    // AUTOSIG.MAR, so it never counts as a find.
    testkit::WriteFile("target", "x");
    for (const auto& [name, kind] : c.entries) {
      switch (kind) {
        case kFile: testkit::WriteFile(name, "x"); break;
        case kDirectory: std::filesystem::create_directory(name); break;
        case kFifo: ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); break;
        case kLinkToFile: std::filesystem::create_symlink("target", name); break;
        case kDanglingLink: std::filesystem::create_symlink("NOWHERE/X", name); break;
      }
    }
    struct stat info {};
    EXPECT_EQ(FindOrdinaryFile("AUTOSIG.MAR", &info), c.found);
    if (c.found) {
      // The struct starts zeroed, which is no regular file, so the search must have filled it. For
      // a link to a file it has to describe the target, not the link.
      EXPECT_TRUE(S_ISREG(info.st_mode));
    }
  }
}

TEST(SameNameIgnoringCase, LettersOnly) {
  EXPECT_TRUE(SameNameIgnoringCase("Tollix.Cnf", "TOLLIX.CNF"));
  EXPECT_FALSE(SameNameIgnoringCase("TOLLIX.CN", "TOLLIX.CNF"));
  EXPECT_FALSE(SameNameIgnoringCase("\xC9", "\xE9")) << "bytes above 127 are not letters here";
  // '[' and '{' differ by 0x20, just as 'A' and 'a' do, and so do 0xC9 and 0xE9 above. Folding by
  // that bit alone would wrongly make both pairs equal.
  EXPECT_FALSE(SameNameIgnoringCase("[", "{"));
}

}  // namespace
}  // namespace tollix
