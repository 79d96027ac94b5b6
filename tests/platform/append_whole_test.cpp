// An append whole or not at all: a failure at any step leaves the file byte for byte as it was,
// the lock keeps two appends apart, and a device takes what it takes.
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/io.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

namespace fs = std::filesystem;

const std::string kEarlier = "an earlier printout\r\n\f\r\n";
const std::string kJob = [] {
  std::string job;
  for (int line = 0; line < 100; ++line) job += "    a line of the report\r\n";
  return job + "\f\r\n";
}();

bool Append(const std::string& bytes = kJob) { return AppendWhole("TOLLIX.PRN", bytes.data(), bytes.size()); }

TEST(AppendWhole, AFailureAtAnyStepLeavesTheFileAsItWas) {
  // The calls of an append to an ordinary file, in order; once the bytes are synced they are the
  // file's, whatever the close says.
  const struct {
    const char* what;
    FileStep step;
    bool appended;  // when the step fails
  } steps[] = {
      {"the open", FileStep::Open, false}, {"the lock", FileStep::Lock, false},
      {"the write", FileStep::Write, false}, {"the sync", FileStep::Sync, false},
      {"the close", FileStep::Close, true},
  };
  for (const auto& s : steps) {
    for (const int errorNumber : {ENOSPC, EIO, EINTR, ENOLCK}) {
      if (errorNumber == ENOLCK && s.step != FileStep::Lock) continue;
      SCOPED_TRACE(std::string(s.what) + " fails with " + strerrorname_np(errorNumber));
      testkit::ScratchDirectory scratch;
      testkit::WriteFile("TOLLIX.PRN", kEarlier);
      InjectStepError(s.step, errorNumber);
      // A file system without locks takes the printout all the same.
      const bool appended = errorNumber == EINTR || errorNumber == ENOLCK || s.appended;
      EXPECT_EQ(Append(), appended);
      EXPECT_FALSE(StepFaultsLeft()) << "the step was reached";
      ClearStepFaults();
      EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), appended ? kEarlier + kJob : kEarlier);
    }
  }
}

TEST(AppendWhole, WhatWasWrittenBeforeTheFileSizeLimitIsCutBack) {
  testkit::ScratchDirectory scratch;
  const std::string earlier(4000, 'e');
  testkit::WriteFile("TOLLIX.PRN", earlier);
  // As `ulimit -f 5` with SIGXFSZ ignored, as the program runs: the write stops at 5,120 bytes.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ::getrlimit(RLIMIT_FSIZE, &before);
  const rlimit limit{5120, before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool appended = Append(std::string(4000, 'j'));
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_FALSE(appended);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), earlier);
}

TEST(AppendWhole, AnotherAppendHoldingTheLockIsWaitedForAWhile) {
  testkit::ScratchDirectory scratch;
  testkit::WriteFile("TOLLIX.PRN", kEarlier);
  const int other = ::open("TOLLIX.PRN", O_WRONLY | O_APPEND);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  std::thread finishing([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::write(other, "other\r\n", 7), 7);
    ::flock(other, LOCK_UN);
  });
  EXPECT_TRUE(Append());
  finishing.join();
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), kEarlier + "other\r\n" + kJob) << "one after the other, whole";

  // A lock that is never given back: no printout, rather than a wait without end.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Append());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), kEarlier + "other\r\n" + kJob);
  ::close(other);
}

TEST(AppendWhole, ANewFileAndDevices) {
  testkit::ScratchDirectory scratch;
  EXPECT_TRUE(Append());
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), kJob);
  fs::remove("TOLLIX.PRN");
  fs::create_symlink("/dev/null", "TOLLIX.PRN");
  EXPECT_TRUE(Append());
  fs::remove("TOLLIX.PRN");
  fs::create_symlink("/dev/full", "TOLLIX.PRN");
  EXPECT_FALSE(Append());
  EXPECT_TRUE(fs::is_symlink("TOLLIX.PRN"));
  fs::remove("TOLLIX.PRN");
  testkit::WriteFile("Tollix.Prn", kEarlier);
  EXPECT_TRUE(Append());
  EXPECT_EQ(testkit::ReadFile("Tollix.Prn"), kEarlier + kJob) << "found whatever its case";
  EXPECT_FALSE(fs::exists("TOLLIX.PRN")) << "no upper-case twin";
}

}  // namespace
}  // namespace tollix
