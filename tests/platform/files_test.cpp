// The file layer's error codes: what each operation records, and what a check after the close sees.
#include "platform/files.h"

#include <cerrno>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

TEST(FileErrorFromErrno, SystemErrorsMapOntoTheProgramsConditions) {
  const struct {
    int errorNumber;
    FileError code;
  } cases[] = {
      {ENOENT, 53}, {ENOTDIR, 76}, {EMFILE, 78}, {EACCES, 75}, {EISDIR, 75}, {EBADF, 52},
      {ENOSPC, 61}, {EROFS, 70},   {EIO, 57},    {ENAMETOOLONG, 64}, {ELOOP, 127},
  };
  for (const auto& c : cases) EXPECT_EQ(FileErrorFromErrno(c.errorNumber), c.code) << c.errorNumber;
}

TEST(FileExists, FilesCountDirectoriesDoNot) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("PLAIN.TXT", "x");
  std::filesystem::create_directory("A.DIR");
  std::filesystem::create_symlink("/dev/null", "DEVICE");
  EXPECT_TRUE(FileExists("PLAIN.TXT"));
  EXPECT_TRUE(FileExists("DEVICE"));
  EXPECT_FALSE(FileExists("A.DIR"));
  EXPECT_FALSE(FileExists("MISSING"));
}

TEST(DosFile, OperationsOnAFailedOpenAreBadFileNumber) {
  testkit::ScratchDirectory directory;
  FileError error = 0;
  DosFile file;
  file.OpenReadWrite("MISSING", error);
  EXPECT_EQ(error, 53);
  char byte = 0;
  file.Read(&byte, 1, error);
  EXPECT_EQ(error, 52);
  file.Write(&byte, 1, error);
  EXPECT_EQ(error, 52);
  file.Close(error);
  EXPECT_EQ(error, 52);
  file.OpenReadWrite("", error);
  EXPECT_EQ(error, 64);
  file.OpenReadWrite(std::string(65, 'A').c_str(), error);
  EXPECT_EQ(error, 64);
}

TEST(DosFile, ShortReadsAndWritesStayFailedThroughTheClose) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("SHORT", "abc");
  FileError error = 0;
  char buffer[8];
  {
    DosFile file;
    file.OpenReadWrite("SHORT", error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(file.Read(buffer, sizeof buffer, error), 3u);
    EXPECT_EQ(error, 62);
    file.Close(error);
    EXPECT_EQ(error, 62) << "closing does not clear the read's failure";
  }
  {
    DosFile file;
    file.Create("EMPTY", error);
    ASSERT_EQ(error, 0);
    file.Write(buffer, 0, error);
    EXPECT_EQ(error, 83);
    file.Close(error);
    EXPECT_EQ(error, 83);
    EXPECT_EQ(std::filesystem::file_size("EMPTY"), 0u);
  }
  {
    DosFile file;
    file.Create("FULL", error);
    file.LimitNextWrite(2);
    file.Write("abcdef", 6, error);
    EXPECT_EQ(error, 61);
    file.Close(error);
    EXPECT_EQ(error, 61);
  }
  {
    // A later successful operation of another file starts clean.
    DosFile file;
    file.OpenReadWrite("SHORT", error);
    EXPECT_EQ(error, 0);
    file.Close(error);
    EXPECT_EQ(error, 0);
  }
}

TEST(DosFile, FullDiskAndDirectoriesWhereFilesShouldBe) {
  testkit::ScratchDirectory directory;
  FileError error = 0;
  std::filesystem::create_symlink("/dev/full", "TOLLIX.CUM");
  {
    DosFile file;
    file.Create("TOLLIX.CUM", error);
    ASSERT_EQ(error, 0);
    file.Write("x", 1, error);
    EXPECT_EQ(error, 61);
    file.Close(error);
    EXPECT_EQ(error, 61);
  }
  std::filesystem::create_directory("TOLLIX.CNF");
  DosFile file;
  file.Create("TOLLIX.CNF", error);
  EXPECT_EQ(error, 75);
  file.OpenReadWrite("TOLLIX.CNF", error);
  EXPECT_EQ(error, 75);
  file.OpenRead("TOLLIX.CNF", error);
  EXPECT_EQ(error, 75);
}

TEST(DosFile, OpenForReadingAndWritingKeepsTheFile) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("KEEP", "0123456789");
  FileError error = 0;
  DosFile file;
  file.OpenReadWrite("KEEP", error);
  file.Write("ab", 2, error);
  file.Close(error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(testkit::ReadFile("KEEP"), "ab23456789");
}

}  // namespace
}  // namespace tollix
