// The file layer's error codes: what each operation records, and what a check after the close sees.
#include "platform/files.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace tollix {
namespace {

using namespace file_error;

TEST(FileErrorFromErrno, SystemErrorsMapOntoTheProgramsConditions) {
  const struct {
    int errorNumber;
    FileError code;
  } cases[] = {
      {ENOENT, kFileNotFound}, {ENOTDIR, kPathNotFound},   {EMFILE, kTooManyHandles}, {EACCES, kAccessDenied},
      {EISDIR, kAccessDenied}, {EBADF, kBadFileNumber},     {ENOSPC, kDiskFull},       {EROFS, kWriteProtect},
      {EIO, kDeviceIoError},   {ENAMETOOLONG, kBadFilename}, {ELOOP, kUndefined},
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

// One row: what the directory holds, what is done to one file, and the code the last operation
// leaves.
struct FileCase {
  const char* name;
  std::function<void()> prepare;
  std::function<void(DosFile&, FileError&)> operation;
  FileError expected;
};

void OpenMissing(DosFile& file, FileError& error) { file.OpenReadWrite("MISSING", error); }
void Nothing() {}

TEST(DosFile, ErrorCodeOfEachOperation) {
  char buffer[8] = {};
  const auto shortFile = [] { testkit::WriteFile("SHORT", "abc"); };
  const auto directoryInTheWay = [] { std::filesystem::create_directory("TOLLIX.CNF"); };
  const auto fullDevice = [] { std::filesystem::create_symlink("/dev/full", "TOLLIX.CUM"); };
  const FileCase cases[] = {
      {"open of a missing file", Nothing, OpenMissing, kFileNotFound},
      {"read after a failed open", Nothing,
       [&](DosFile& f, FileError& e) { OpenMissing(f, e), f.Read(buffer, 1, e); }, kBadFileNumber},
      {"write after a failed open", Nothing,
       [&](DosFile& f, FileError& e) { OpenMissing(f, e), f.Write(buffer, 1, e); }, kBadFileNumber},
      {"close after a failed open", Nothing, [](DosFile& f, FileError& e) { OpenMissing(f, e), f.Close(e); },
       kBadFileNumber},
      {"empty name", Nothing, [](DosFile& f, FileError& e) { f.OpenReadWrite("", e); }, kBadFilename},
      {"name of 65 characters", Nothing,
       [](DosFile& f, FileError& e) { f.OpenReadWrite(std::string(65, 'A').c_str(), e); }, kBadFilename},
      {"short read", shortFile,
       [&](DosFile& f, FileError& e) { f.OpenReadWrite("SHORT", e), f.Read(buffer, sizeof buffer, e); },
       kInputPastEnd},
      {"close after a short read keeps its failure", shortFile,
       [&](DosFile& f, FileError& e) { f.OpenReadWrite("SHORT", e), f.Read(buffer, sizeof buffer, e), f.Close(e); },
       kInputPastEnd},
      {"write of no bytes, then close", Nothing,
       [&](DosFile& f, FileError& e) { f.Create("EMPTY", e), f.Write(buffer, 0, e), f.Close(e); }, kBufferTooSmall},
      {"write cut short, then close", Nothing,
       [](DosFile& f, FileError& e) { f.Create("FULL", e), f.LimitNextWrite(2), f.Write("abcdef", 6, e), f.Close(e); },
       kDiskFull},
      {"write to a full device, then close", fullDevice,
       [](DosFile& f, FileError& e) { f.Create("TOLLIX.CUM", e), f.Write("x", 1, e), f.Close(e); }, kDiskFull},
      {"create over a directory", directoryInTheWay, [](DosFile& f, FileError& e) { f.Create("TOLLIX.CNF", e); },
       kAccessDenied},
      {"open a directory to read and write", directoryInTheWay,
       [](DosFile& f, FileError& e) { f.OpenReadWrite("TOLLIX.CNF", e); }, kAccessDenied},
      {"open a directory to read", directoryInTheWay, [](DosFile& f, FileError& e) { f.OpenRead("TOLLIX.CNF", e); },
       kAccessDenied},
      {"a good open after a failed one starts clean", shortFile,
       [](DosFile& f, FileError& e) { OpenMissing(f, e), f.OpenReadWrite("SHORT", e), f.Close(e); }, kNone},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchDirectory directory;
    c.prepare();
    FileError error = kUndefined;
    DosFile file;
    c.operation(file, error);
    EXPECT_EQ(error, c.expected);
  }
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

TEST(DosFile, ShortReadGivesWhatThereIsAndAnEmptyCreateStaysEmpty) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("SHORT", "abc");
  FileError error = 0;
  char buffer[8];
  DosFile file;
  file.OpenReadWrite("SHORT", error);
  EXPECT_EQ(file.Read(buffer, sizeof buffer, error), 3u);
  DosFile empty;
  empty.Create("EMPTY", error);
  empty.Write(buffer, 0, error);
  empty.Close(error);
  EXPECT_EQ(std::filesystem::file_size("EMPTY"), 0u);
}

}  // namespace
}  // namespace tollix
