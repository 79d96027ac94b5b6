// The file layer's error codes: what each operation records, and what a check after the close sees.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io.h"
#include "support/special_files.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using namespace file_error;

// Runs the file layer on real files, devices, pipes and sockets, and injects faults for the steps
// that do not fail on demand. DosFile reports through a FileError that the caller passes along, so
// several cases look at it only after the last call and thereby test what a later call does to an
// earlier code. Names are relative, which is why a case that makes files first sets up a
// ScratchDirectory. Faults are armed just before the call under test and cleared after it, so that
// none is left for the next case.
TEST(FileErrorFromErrno, SystemErrorsMapOntoTheProgramsConditions) {
  const struct {
    int errorNumber;
    // Several errnos can share one code, as EACCES and EISDIR do with kAccessDenied. ELOOP comes
    // out as kUndefined, which is still an error and not kNone.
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
  // The link is followed to a character device, and that counts as existing; a true result does
  // not promise an ordinary file.
  EXPECT_TRUE(FileExists("DEVICE"));
  EXPECT_FALSE(FileExists("A.DIR"));
  EXPECT_FALSE(FileExists("MISSING"));
}

// One row: what the directory holds, what is done to one file, and the code the last operation
// leaves.
struct FileCase {
  const char* name;
  // Runs inside the fresh scratch directory, before the DosFile is made.
  std::function<void()> prepare;
  // The rows chain their calls with the comma operator, which runs them from left to right, so the
  // error holds what the last one left in it.
  std::function<void(DosFile&, FileError&)> operation;
  FileError expected;
};

// Leaves the DosFile with nothing open and kFileNotFound in the error. The rows that go on from
// here expect the next read, write or close to replace that code with kBadFileNumber.
void OpenMissing(DosFile& file, FileError& error) { file.OpenReadWrite("MISSING", error); }
void Nothing() {}

// Pins which codes survive a later call. A short read followed by a close still ends in
// kInputPastEnd, and a write cut to 2 of 6 bytes still ends in kDiskFull after the close, so a
// caller may check once at the end. A successful open, by contrast, resets an earlier failure to
// kNone.
TEST(DosFile, ErrorCodeOfEachOperation) {
  // Larger than the 3 bytes of SHORT, so a read of sizeof buffer asks for 8, gets 3 and counts as
  // reading past the end.
  char buffer[8] = {};
  const auto shortFile = [] { testkit::WriteFile("SHORT", "abc"); };
  const auto directoryInTheWay = [] { std::filesystem::create_directory("TOLLIX.CNF"); };
  // Create has to go through the link to the device, where each write fails for want of space.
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
    // No row expects kUndefined, so an operation that never sets the code cannot pass by accident.
    FileError error = kUndefined;
    // Declared after the scratch directory and so destroyed before it: the file object is gone by
    // the time the directory is cleaned up.
    DosFile file;
    c.operation(file, error);
    EXPECT_EQ(error, c.expected);
  }
}

// The open must neither truncate nor move to the end: writing "ab" over "0123456789" changes the
// first two bytes and leaves the other eight.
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
  // The count is returned even though the same call reports an error, so the caller can still use
  // the 3 bytes that were there.
  EXPECT_EQ(file.Read(buffer, sizeof buffer, error), 3u);
  DosFile empty;
  empty.Create("EMPTY", error);
  // A write of length 0 reports kBufferTooSmall, yet the created file must remain with size 0;
  // file_size would throw if it were missing.
  empty.Write(buffer, 0, error);
  empty.Close(error);
  EXPECT_EQ(std::filesystem::file_size("EMPTY"), 0u);
}

// What is left in the current directory, by name.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no fixed order, so they are sorted before a test
  // compares the list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CreateWholeFile, WritesTheBytesUnderTheName) {
  testkit::ScratchDirectory directory;
  FileError error = kUndefined;
  CreateWholeFile("TOLLIX.CNF", "0123456789", 10, error);
  EXPECT_EQ(error, kNone);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), "0123456789");
  EXPECT_EQ(Entries(), std::vector<std::string>{"TOLLIX.CNF"}) << "no temporary file is left";
}

// Each fault strikes one step later than the one before: write, sync, rename. By then a temporary
// file may exist, and the failing call itself has to remove it.
TEST(CreateWholeFile, AFailureAtAnyStepLeavesNothingBehind) {
  const struct {
    const char* what;
    FileFault fault;
    FileError code;
  } cases[] = {
      {"a short write after the create", FileFault::ShortWrite, kDiskFull},
      {"a failed sync after the write", FileFault::FailedSync, kDeviceIoError},
      {"a failed rename into place", FileFault::FailedRename, kBadFileNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory directory;
    InjectFileFault(c.fault);
    FileError error = kNone;
    CreateWholeFile("TOLLIX.CNF", "0123456789", 10, error);
    // Taken off before the checks, so that a fault the call did not use up cannot reach the next
    // case.
    InjectFileFault(FileFault::None);
    EXPECT_EQ(error, c.code);
    // The directory started empty, so this rules out both a partial TOLLIX.CNF and a forgotten
    // temporary file.
    EXPECT_TRUE(Entries().empty());
  }
}

TEST(CreateWholeFile, AnInterruptedCallIsMadeAgain) {
  const struct {
    const char* what;
    FileStep step;
    // Counts the calls of that step from 1. CreateWholeFile opens, syncs and closes twice, first
    // the temporary file and then the directory, so Open with 2 is the directory's open.
    int nth;
  } steps[] = {
      {"the temporary open", FileStep::Open, 1}, {"the write", FileStep::Write, 1},
      {"the sync", FileStep::Sync, 1},           {"the close", FileStep::Close, 1},
      {"the rename", FileStep::Rename, 1},       {"the directory's open", FileStep::Open, 2},
      {"the directory's sync", FileStep::Sync, 2}, {"the directory's close", FileStep::Close, 2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    testkit::ScratchDirectory directory;
    InjectStepError(s.step, EINTR, s.nth);
    FileError error = kUndefined;
    CreateWholeFile("TOLLIX.CNF", "0123456789", 10, error);
    // Without this check, a call that skipped the step altogether would pass as if it had retried.
    EXPECT_FALSE(StepFaultsLeft()) << "the step was reached";
    ClearStepFaults();
    EXPECT_EQ(error, kNone);
    EXPECT_EQ(testkit::ReadFile("TOLLIX.CNF"), "0123456789");
    EXPECT_EQ(Entries(), std::vector<std::string>{"TOLLIX.CNF"});
  }
}

TEST(DosFile, AnInterruptedCallIsMadeAgain) {
  for (const FileStep step : {FileStep::Open, FileStep::Write, FileStep::Close}) {
    SCOPED_TRACE(static_cast<int>(step));
    testkit::ScratchDirectory directory;
    testkit::WriteFile("KEEP", "0123456789");
    // Armed before the open, but only the call of the matching step meets it. With Write chosen,
    // the open goes through and the first write is interrupted; the retry must put "ab" down once,
    // at the start.
    InjectStepError(step, EINTR);
    FileError error = kUndefined;
    DosFile file;
    file.OpenReadWrite("KEEP", error);
    EXPECT_EQ(error, kNone);
    file.Write("ab", 2, error);
    EXPECT_EQ(error, kNone);
    file.Close(error);
    EXPECT_EQ(error, kNone);
    EXPECT_FALSE(StepFaultsLeft());
    ClearStepFaults();
    EXPECT_EQ(testkit::ReadFile("KEEP"), "ab23456789");
  }
}

// A rename onto the link's own name would replace the link with an ordinary file, so the link has
// to be resolved first and the new file put in place at its target.
TEST(CreateWholeFile, ThroughASymlinkTheFileItNamesIsMade) {
  testkit::ScratchDirectory directory;
  std::filesystem::create_directory("ELSEWHERE");
  std::filesystem::create_symlink("ELSEWHERE/SETUP.CNF", "TOLLIX.CNF");
  FileError error = kUndefined;
  CreateWholeFile("TOLLIX.CNF", "abc", 3, error);
  EXPECT_EQ(error, kNone);
  EXPECT_TRUE(std::filesystem::is_symlink("TOLLIX.CNF")) << "the link stays";
  EXPECT_EQ(testkit::ReadFile("ELSEWHERE/SETUP.CNF"), "abc");

  // Removes only the link; the file it names stays in ELSEWHERE.
  std::filesystem::remove("TOLLIX.CNF");
  std::filesystem::create_symlink("NOWHERE/SETUP.CNF", "TOLLIX.CNF");
  CreateWholeFile("TOLLIX.CNF", "abc", 3, error);
  EXPECT_EQ(error, kBadFileNumber) << "a link into a missing directory cannot be made";
}

// Opening a FIFO for reading normally blocks until a writer comes, so the refusal must not depend
// on an ordinary blocking open returning.
TEST(DosFile, PipesAndSocketsAreRefusedWithoutWaiting) {
  testkit::ScratchDirectory directory;
  ASSERT_EQ(::mkfifo("PIPE", 0644), 0);
  testkit::BoundSocket socket("SOCKET");
  ASSERT_TRUE(socket.bound());
  ::alarm(10);  // a wait on the other end would end the test here
  // The one alarm of ten seconds spans both names and all the calls below; SIGALRM's default
  // action ends the process.
  for (const char* name : {"PIPE", "SOCKET"}) {
    SCOPED_TRACE(name);
    FileError error = kNone;
    DosFile file;
    file.OpenReadWrite(name, error);
    EXPECT_EQ(error, kAccessDenied);
    file.OpenRead(name, error);
    EXPECT_EQ(error, kAccessDenied);
    file.Create(name, error);
    EXPECT_EQ(error, kAccessDenied);
    // OpenToAppend has no FileError to fill and shows a refusal by returning -1.
    EXPECT_EQ(OpenToAppend(name), -1);
    EXPECT_TRUE(FileExists(name)) << "it is there, only not usable";
  }
  ::alarm(0);
}

// The counterpart to the pipes and sockets: a character device is accepted, so the refusal must
// not cover everything that is no ordinary file.
TEST(DosFile, DevicesAreFiles) {
  FileError error = kUndefined;
  DosFile file;
  file.OpenReadWrite("/dev/null", error);
  EXPECT_EQ(error, kNone);
  file.Write("x", 1, error);
  EXPECT_EQ(error, kNone);
  file.Close(error);
  EXPECT_EQ(error, kNone);
}

TEST(DosFile, NamesFindTheirFilesWhateverTheCase) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("Tollix.Cnf", "0123456789");
  FileError error = kUndefined;
  EXPECT_TRUE(FileExists("TOLLIX.CNF"));
  DosFile file;
  file.OpenReadWrite("TOLLIX.CNF", error);
  file.Write("ab", 2, error);
  file.Close(error);
  EXPECT_EQ(error, kNone);
  // The old spelling alone is left: the open used the existing file and made no TOLLIX.CNF beside
  // it.
  EXPECT_EQ(Entries(), std::vector<std::string>{"Tollix.Cnf"});
  EXPECT_EQ(testkit::ReadFile("Tollix.Cnf"), "ab23456789");
}

}  // namespace
}  // namespace tollix
