// The output file of a command line: replaced whole through its links, kept as it was on a
// failure, written directly where it is no ordinary file.
#include "platform/output_file.h"

#include <cerrno>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;

// The entries of the current directory, to see that no temporary file stays.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const char* name) {
  struct stat info {};
  EXPECT_EQ(::stat(name, &info), 0) << name;
  return info.st_mode & 07777;
}

TEST(OutputFile, ANewFileGetsTheUsersModeAndNoTemporaryFileStays) {
  testkit::ScratchDirectory directory;
  const mode_t before = ::umask(027);
  EXPECT_EQ(WriteOutputFile("report.html", "<p>whole</p>\n"), 0);
  ::umask(before);
  EXPECT_EQ(testkit::ReadFile("report.html"), "<p>whole</p>\n");
  EXPECT_EQ(ModeOf("report.html"), 0640u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"report.html"}));
}

TEST(OutputFile, AnEarlierFileIsReplacedWholeWithItsModeAndALinkStays) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("year.csv", std::string(5000, 'x'));
  ASSERT_EQ(::chmod("year.csv", 0604), 0);
  struct stat earlier {};
  ASSERT_EQ(::stat("year.csv", &earlier), 0);
  fs::create_directory("links");
  fs::create_symlink("../year.csv", "links/latest.csv");
  fs::create_symlink("latest.csv", "links/again.csv");  // a link to a link

  EXPECT_EQ(WriteOutputFile("links/again.csv", "name\n"), 0);
  EXPECT_EQ(testkit::ReadFile("year.csv"), "name\n");
  EXPECT_EQ(ModeOf("year.csv"), 0604u);
  struct stat now {};
  ASSERT_EQ(::stat("year.csv", &now), 0);
  EXPECT_NE(now.st_ino, earlier.st_ino) << "a new file, renamed into place";
  EXPECT_TRUE(fs::is_symlink("links/latest.csv"));
  EXPECT_TRUE(fs::is_symlink("links/again.csv"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"links", "year.csv"}));
  // A link to no file yet: the file it names is made.
  fs::create_symlink("made.txt", "pending");
  EXPECT_EQ(WriteOutputFile("pending", "made\n"), 0);
  EXPECT_EQ(testkit::ReadFile("made.txt"), "made\n");
  EXPECT_TRUE(fs::is_symlink("pending"));
}

// A write that fails half-way (a file-size limit, as a full disk would) leaves the earlier file
// as it was and no temporary file.
TEST(OutputFile, AFailedWriteLeavesTheEarlierFileAndNoTemporaryFile) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("months.json", "earlier");
  rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int error = WriteOutputFile("months.json", std::string(20000, 'y'));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(testkit::ReadFile("months.json"), "earlier");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"months.json"}));
}

TEST(OutputFile, WhatIsNoOrdinaryFileIsWrittenDirectlyOrFails) {
  testkit::ScratchDirectory directory;
  fs::create_directory("a.html");
  fs::create_symlink("b", "b");
  const struct {
    const char* name;
    int error;
  } cases[] = {
      {"/dev/null", 0},                  // written in place, still the device
      {"/dev/full", ENOSPC},             // the device's own failure
      {"a.html", EISDIR},                // a directory in the file's place
      {"no/such/dir/a.html", ENOENT},    // no directory to put the temporary file in
      {"b", ELOOP},                      // a link to itself
  };
  for (const auto& c : cases) EXPECT_EQ(WriteOutputFile(c.name, "bytes\n"), c.error) << c.name;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_empty("a.html"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.html", "b"}));
}

TEST(OutputFile, ThePlaceOfANameAndItsPathFromHere) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("real.svg", "x");
  fs::create_symlink("real.svg", "link.svg");
  EXPECT_EQ(PlaceOfOutput("link.svg").path, "real.svg");
  EXPECT_TRUE(PlaceOfOutput("link.svg").replace);
  EXPECT_TRUE(PlaceOfOutput("new.svg").replace);
  EXPECT_FALSE(PlaceOfOutput("/dev/null").replace);
  EXPECT_EQ(PathFromHere("/abs/x.html"), "/abs/x.html");
  EXPECT_EQ(PathFromHere("x.html"), (fs::current_path() / "x.html").string());
}

}  // namespace
}  // namespace tollix
