// One month's log read into the store straight from the line reader's buffer: each line's end
// and commas found together in one look at its bytes, the navigator's lines made records on the
// spot, every other line through the usual and general rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ingest/load_notices.h"
#include "ingest/log_lines.h"
#include "ingest/usual_line.h"
#include "ingest/log_record.h"
#include "ingest/navigator_line.h"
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

// Takes the whole lines at the start of the reader's unread bytes (each ended by a CR with a byte
// after it), as NextLogLine would cut them, and returns how many bytes they fill (of no use once
// a line found the store full and the reading stopped). At least kLogBufferSlack bytes past the
// last may be loaded.
size_t TakeBufferedLines(std::string_view unread, MonthReading& reading);

// How the line ends and commas are found: with the widest vectors the processor has (AVX2, else
// SSE2), or as the tests choose, with SSE2 alone or eight bytes at a time in plain words.
enum class LineScan { kWidest, kSse2, kWords };
void ChooseLineScan(LineScan scan);

// The record of one line (without its line end) as the chosen path reads a navigator's line, for
// the tests: false, and the record as it was, for a line of another shape or of 64 bytes or more.
bool FillNavigatorLineRecord(UsageRecord& record, std::string_view line, LineScan scan);

}  // namespace tollix
