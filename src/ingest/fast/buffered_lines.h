// One month's log read into the store straight from the line reader's buffer, by one of two ways:
// the AVX2 way, which finds a line's end and commas in one look and reads a navigator's line with
// byte shuffles, and the plain way, which cuts each line at its CR and makes its record in one
// pass. Both give the records the general field rules give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ingest/fast/navigator_shape.h"
#include "ingest/load_notices.h"
#include "ingest/log_lines.h"
#include "model/ingest_state.h"

namespace tollix {

// The reading of one month's log: the lines so far and where the store's limit stopped it.
class MonthReading {
 public:
  MonthReading(UsageStore& store, LoadNotices& notices, int month, const LogLineReader& reader)
      : store_(store), notices_(notices), month_(month), reader_(reader) {}

  // Any line, through the usual and general rules; false once the reading has stopped.
  bool TakeLine(std::string_view line);
  bool counted() const { return counted_; }
  bool stopped() const { return stopped_; }

 private:
  friend class LineBatch;
  void Stop();

  UsageStore& store_;
  LoadNotices& notices_;
  const int month_;
  const LogLineReader& reader_;
  uint32_t linesRead_ = 0;
  NavigatorShapes shapes_;
  bool counted_ = false;
  bool stopped_ = false;
};

// How far past the unread bytes TakeBufferedLines may load: the AVX2 way looks at the 64 bytes
// from the start of any line that has two bytes or more left; the plain way loads none. The line
// reader's slack (kLogBufferSlack) covers it, and a test with a guard page pins it.
inline constexpr size_t kBufferedLinesReach = 62;
static_assert(kLogBufferSlack >= kBufferedLinesReach, "a line's loads stay inside the reader's buffer");

// Takes the whole lines at the start of the reader's unread bytes (each ended by a CR with a byte
// after it), as NextLogLine would cut them, and returns how many bytes they fill (of no use once
// a line found the store full and the reading stopped). Loads up to kBufferedLinesReach bytes past
// the last.
size_t TakeBufferedLines(std::string_view unread, MonthReading& reading);

// The rest of the log that the reader has open, into the store: the whole lines in its buffer
// by TakeBufferedLines, then more of the log, and NextLogLine for the lines it alone cuts (the
// log's last line and one too long for the buffer), until the log ends or the store is full.
void ReadLogLines(LogLineReader& reader, const char* fileName, MonthReading& reading);

// Which way the lines are read: the AVX2 way where the processor has AVX2 (kWidest), or the plain
// way, which is what a processor without it runs; the tests and the benchmarks choose.
enum class LineScan { kWidest, kPlain };
void ChooseLineScan(LineScan scan);

// The record of one line (without its line end) as the AVX2 way reads a navigator's line, for the
// tests, where the processor has AVX2 (ProcessorHasAvx2): false, and the record as it was, for a
// line of another shape or of 64 bytes or more, or on a processor without AVX2.
bool FillNavigatorLineRecord(UsageRecord& record, std::string_view line);

}  // namespace tollix
