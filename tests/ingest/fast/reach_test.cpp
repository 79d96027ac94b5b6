// How far past the bytes it is given each way of the load may read: the bytes are put right
// before a page that may not be read (mmap and mprotect PROT_NONE), with as many bytes between as
// the way is said to reach, and a read further would fault.
#include "ingest/fast/buffered_lines.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/fast/line_end.h"
#include "ingest/fast/usual_line.h"
#include "ingest/log_record.h"
#include "platform/processor.h"
#include "tools/program_rig.h"

namespace tollix {
namespace {

// Two pages that may be written, then one that may not be touched at all.
class GuardedBytes {
 public:
  GuardedBytes() : page_(static_cast<size_t>(::sysconf(_SC_PAGESIZE))) {
    void* const mapped = ::mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return;
    base_ = static_cast<char*>(mapped);
    if (::mprotect(base_ + 2 * page_, page_, PROT_NONE) != 0) {
      ::munmap(base_, 3 * page_);
      base_ = nullptr;
    }
  }
  ~GuardedBytes() {
    if (base_ != nullptr) ::munmap(base_, 3 * page_);
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  bool ready() const { return base_ != nullptr; }
  // The bytes copied to end `slack` bytes before the guard page; the slack holds CRs and commas,
  // which a way that read there might take for the line's.
  std::string_view Place(std::string_view bytes, size_t slack) {
    char* const guard = base_ + 2 * page_;
    for (size_t i = 0; i < slack; ++i) guard[-1 - static_cast<ptrdiff_t>(i)] = "\r,\n7"[i % 4];
    char* const at = guard - slack - bytes.size();
    std::memcpy(at, bytes.data(), bytes.size());
    return {at, bytes.size()};
  }

 private:
  const size_t page_;
  char* base_ = nullptr;
};

// What one way takes of the bytes: how many it passed over (none once the store is full, when
// where it stands no longer matters), and the records it made.
struct Taken {
  size_t bytes;
  std::string records;
  bool operator==(const Taken&) const = default;
};

Taken TakeLines(std::string_view unread, LineScan scan, int16_t limit = 200) {
  ChooseLineScan(scan);
  UsageStore store;
  store.records.assign(static_cast<size_t>(limit) + 1, UsageRecord{});
  store.limit = limit;
  tools::QuietNotices notices;
  LogLineReader reader;
  MonthReading reading(store, notices, 3, reader);
  const size_t bytes = TakeBufferedLines(unread, reading);
  ChooseLineScan(LineScan::kWidest);
  return {reading.stopped() ? 0 : bytes, std::string(reinterpret_cast<const char*>(&store.records[1]), store.RecordsHeld() * sizeof(UsageRecord))};
}

// Whole lines of every kind the ways tell apart, then the start of one more line, cut after each
// of its first `tail` bytes in turn: the bytes a buffer may end in.
std::vector<std::string> Buffers() {
  const std::string navigator = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB";
  std::string lines;
  for (int k = 0; k < 40; ++k) lines += navigator + "\r\n";  // more than one run of the AVX2 way
  lines += "  \r\n" + std::string(100, 'x') + "\r\n" + "1-2-94,300,T1:2:3,0,,SHORT\r\n" + navigator + "\r\r";
  const std::string last[] = {navigator + "\r\n" + navigator, std::string(140, 'y'), navigator + ",\r\r\r"};
  std::vector<std::string> buffers;
  for (const std::string& line : last) {
    for (size_t tail = 0; tail <= line.size(); ++tail) buffers.push_back(lines + line.substr(0, tail));
  }
  return buffers;
}

TEST(BufferedLines, ThePlainWayReadsNothingPastTheBytes) {
  GuardedBytes guarded;
  ASSERT_TRUE(guarded.ready());
  for (const std::string& buffer : Buffers()) {
    const Taken taken = TakeLines(guarded.Place(buffer, 0), LineScan::kPlain);
    EXPECT_LE(taken.bytes, buffer.size());
  }
}

TEST(BufferedLines, TheAvx2WayReadsNoFurtherThanItsReach) {
  if (!ProcessorHasAvx2()) GTEST_SKIP() << "this processor has no AVX2: the load reads every line the plain way";
  GuardedBytes guarded;
  ASSERT_TRUE(guarded.ready());
  for (const std::string& buffer : Buffers()) {
    const Taken avx2 = TakeLines(guarded.Place(buffer, kBufferedLinesReach), LineScan::kWidest);
    // It takes what the plain way takes; a limit met part way through a run too.
    EXPECT_EQ(avx2, TakeLines(buffer, LineScan::kPlain));
    EXPECT_EQ(TakeLines(guarded.Place(buffer, kBufferedLinesReach), LineScan::kWidest, 7),
              TakeLines(buffer, LineScan::kPlain, 7));
  }
}

// The reach is exact: a line with two bytes left is looked at 64 bytes from its start, so one
// byte less slack faults.
TEST(BufferedLinesDeathTest, TheAvx2WayReachesItsReachExactly) {
  if (!ProcessorHasAvx2()) GTEST_SKIP() << "this processor has no AVX2: the load reads every line the plain way";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string buffer = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n03";
  EXPECT_DEATH(
      {
        GuardedBytes guarded;
        if (guarded.ready()) TakeLines(guarded.Place(buffer, kBufferedLinesReach - 1), LineScan::kWidest);
      },
      "");
}

// The line rules on their own read only the line: each line placed right before the guard page.
TEST(BufferedLines, TheLineRulesReadOnlyTheLine) {
  GuardedBytes guarded;
  ASSERT_TRUE(guarded.ready());
  const std::string navigator = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB,SEVENTH,FIELD";
  for (const std::string& text : {navigator, std::string(80, ','), "12-31-1994,38400,T23:59:59,POST,123.4," + std::string(30, 'z')}) {
    for (size_t length = 0; length <= text.size(); ++length) {
      const std::string_view line = guarded.Place(std::string_view(text).substr(0, length), 0);
      UsageRecord usual{}, general{};
      FillRecordFromLine(usual, line);
      FillUsageRecord(general, SplitLogLine(line));
      EXPECT_EQ(std::memcmp(&usual, &general, sizeof usual), 0) << length;
      EXPECT_EQ(FindLogLineEnd(line.data(), line.size()), nullptr);
    }
  }
}

}  // namespace
}  // namespace tollix
