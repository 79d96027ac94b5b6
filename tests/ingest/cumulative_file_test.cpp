// "TOLLIX.CUM" replaced whole: a failure at any step keeps the earlier file byte for byte and
// leaves no temporary file; an interrupted call is made again.
#include "ingest/cumulative_file.h"

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ingest_fixtures.h"
#include "platform/io.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;
using namespace file_error;

std::set<std::string> Entries() {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

// A store of `count` records of one forum.
UsageStore StoreOf(int16_t count, const std::string& forum) {
  UsageStore store;
  store.records.assign(static_cast<size_t>(count) + 1, testkit::Record(forum));
  store.count = count;
  return store;
}

std::string BytesOf(const UsageStore& store) {
  return std::string(reinterpret_cast<const char*>(&store.records[1]), store.RecordsHeld() * sizeof(UsageRecord));
}

ino_t InodeOf(const char* name) {
  struct stat info {};
  ::stat(name, &info);
  return info.st_ino;
}

// The calls a replacement of an existing ordinary file makes, in order: the open for writing
// that checks the file (and its close), the temporary file's open, write, sync and close, the
// rename over the file, and the open, sync and close of the directory.
struct Step {
  const char* what;
  FileStep step;
  int nth;
};
constexpr Step kSteps[] = {
    {"the check's open", FileStep::Open, 1},      {"the check's close", FileStep::Close, 1},
    {"the temporary open", FileStep::Open, 2},    {"the write", FileStep::Write, 1},
    {"the sync", FileStep::Sync, 1},              {"the temporary close", FileStep::Close, 2},
    {"the rename", FileStep::Rename, 1},          {"the directory's open", FileStep::Open, 3},
    {"the directory's sync", FileStep::Sync, 2},  {"the directory's close", FileStep::Close, 3},
};

TEST(WriteCumulativeFile, AFailureAtAnyStepKeepsTheEarlierFile) {
  // What each step's failure gives: the code, and whether the new file is in place. A failed
  // check is the open's own refusal; no temporary file means the file is written in place, as
  // ever; once the new file is in place, the directory's sync is only for a power cut.
  const struct {
    FileError disk;   // ENOSPC
    FileError media;  // EIO
    bool replaced;
  } outcomes[] = {
      {kDiskFull, kDeviceIoError, false}, {kNone, kNone, true},  {kNone, kNone, true},
      {kDiskFull, kDeviceIoError, false}, {kDiskFull, kDeviceIoError, false},
      {kDiskFull, kDeviceIoError, false}, {kDiskFull, kDeviceIoError, false},
      {kNone, kNone, true},               {kNone, kNone, true},  {kNone, kNone, true},
  };
  static_assert(std::size(outcomes) == std::size(kSteps));
  const UsageStore earlierStore = StoreOf(3, "EARLIER");
  const UsageStore store = StoreOf(5, "NEW");
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    for (const int errorNumber : {ENOSPC, EIO, EINTR}) {
      SCOPED_TRACE(std::string(kSteps[i].what) + " fails with " + strerrorname_np(errorNumber));
      testkit::ScratchDirectory scratch;
      testkit::WriteFile("TOLLIX.CUM", BytesOf(earlierStore));
      InjectStepError(kSteps[i].step, errorNumber, kSteps[i].nth);
      FileError error = kUndefined;
      WriteCumulativeFile(store, "TOLLIX.CUM", error);
      EXPECT_FALSE(StepFaultsLeft()) << "the step was reached";
      ClearStepFaults();
      const bool replaced = errorNumber == EINTR || outcomes[i].replaced;
      EXPECT_EQ(error, errorNumber == EINTR ? kNone : errorNumber == ENOSPC ? outcomes[i].disk : outcomes[i].media);
      EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), BytesOf(replaced ? store : earlierStore));
      EXPECT_EQ(Entries(), std::set<std::string>{"TOLLIX.CUM"}) << "no temporary file is left";
    }
  }
}

TEST(WriteCumulativeFile, ANewFileFailsAsTheEarlierOneDid) {
  const UsageStore store = StoreOf(2, "NEW");
  for (const int errorNumber : {ENOSPC, EIO}) {
    SCOPED_TRACE(errorNumber);
    testkit::ScratchDirectory scratch;
    InjectStepError(FileStep::Write, errorNumber);
    FileError error = kNone;
    WriteCumulativeFile(store, "TOLLIX.CUM", error);
    ClearStepFaults();
    EXPECT_EQ(error, errorNumber == ENOSPC ? kDiskFull : kDeviceIoError);
    EXPECT_EQ(Entries(), std::set<std::string>{}) << "neither a file nor a temporary one";
  }
}

TEST(WriteCumulativeFile, ReplacedUnderItsNameWithItsBitsBesideTheFileALinkNames) {
  const UsageStore store = StoreOf(2, "NEW");
  testkit::ScratchDirectory scratch;
  fs::create_directory("ELSEWHERE");
  testkit::WriteFile("ELSEWHERE/SHARED.CUM", "earlier");
  fs::permissions("ELSEWHERE/SHARED.CUM", fs::perms(0640));
  fs::create_symlink("ELSEWHERE/SHARED.CUM", "tollix.cum");
  const ino_t before = InodeOf("ELSEWHERE/SHARED.CUM");
  FileError error = kUndefined;
  WriteCumulativeFile(store, "TOLLIX.CUM", error);
  EXPECT_EQ(error, kNone);
  EXPECT_TRUE(fs::is_symlink("tollix.cum")) << "the link stays";
  EXPECT_EQ(Entries(), (std::set<std::string>{"ELSEWHERE", "tollix.cum"})) << "no upper-case twin";
  EXPECT_EQ(testkit::ReadFile("ELSEWHERE/SHARED.CUM"), BytesOf(store));
  EXPECT_EQ(fs::status("ELSEWHERE/SHARED.CUM").permissions(), fs::perms(0640));
  EXPECT_NE(InodeOf("ELSEWHERE/SHARED.CUM"), before) << "a new file, renamed over the earlier one";
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("ELSEWHERE")) ++entries;
  EXPECT_EQ(entries, 1u) << "no temporary file beside it";
}

TEST(WriteCumulativeFile, WithoutRoomForATemporaryFileTheFileIsWrittenInPlace) {
  const UsageStore store = StoreOf(2, "NEW");
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("TOLLIX.CUM", std::string(100, 'e'));
  const ino_t before = InodeOf("TOLLIX.CUM");
  InjectStepError(FileStep::Open, EACCES, 2);  // a directory that takes no new file
  FileError error = kUndefined;
  WriteCumulativeFile(store, "TOLLIX.CUM", error);
  EXPECT_FALSE(StepFaultsLeft());
  ClearStepFaults();
  EXPECT_EQ(error, kNone);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), BytesOf(store));
  EXPECT_EQ(InodeOf("TOLLIX.CUM"), before);
}

TEST(WriteCumulativeFile, ARefusedOpenGivesTheCodesItAlwaysGave) {
  const UsageStore store = StoreOf(2, "NEW");
  // As an unprivileged user meets them (the tests may run as root, whom no bits stop): the
  // opens from the first refused one on are refused with EACCES.
  const struct {
    const char* what;
    const char* earlier;  // null: no file
    fs::perms bits;
    int firstRefused;
    FileError code;
  } cases[] = {
      {"a read-only file", "earlier", fs::perms(0444), 1, kReadOnlyConflict},
      {"a file denied for another reason", "earlier", fs::perms(0644), 1, kAccessDenied},
      // No temporary file can be made, and then no file in place either.
      {"no file, and a directory that takes none", nullptr, fs::perms(0644), 2, kDirectoryFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::ScratchDirectory scratch;
    if (c.earlier != nullptr) {
      testkit::WriteFile("TOLLIX.CUM", c.earlier);
      fs::permissions("TOLLIX.CUM", c.bits);
    }
    InjectStepError(FileStep::Open, EACCES, c.firstRefused, 3);
    FileError error = kUndefined;
    WriteCumulativeFile(store, "TOLLIX.CUM", error);
    ClearStepFaults();
    EXPECT_EQ(error, c.code);
    if (c.earlier != nullptr) {
      EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), c.earlier);
      EXPECT_EQ(Entries(), std::set<std::string>{"TOLLIX.CUM"});
    } else {
      EXPECT_EQ(Entries(), std::set<std::string>{});
    }
  }
}

TEST(WriteCumulativeFile, NoRecordsLeaveTheFileEmptyWithBufferTooSmall) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("TOLLIX.CUM", "earlier");
  FileError error = kNone;
  WriteCumulativeFile(UsageStore{}, "TOLLIX.CUM", error);
  EXPECT_EQ(error, kBufferTooSmall);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.CUM"), "");
  EXPECT_EQ(Entries(), std::set<std::string>{"TOLLIX.CUM"});
}

}  // namespace
}  // namespace tollix
