// Whole lines from the line reader's buffer into the store. The AVX2 way: one look at the 64
// bytes from each line's start finds its CR and its commas together, the places of its fields
// are those kept for lines of its commas and length (NavigatorShapes), and a navigator's line
// becomes its record by byte shuffles (navigator_avx2.h); any other line goes through
// FillRecordFromLine. The plain way: each line cut at its CR (FindLogLineEnd) and made its record
// by FillRecordFromLine. The AVX2 way is chosen at the first call where the processor has it.
#include "ingest/fast/buffered_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "ingest/fast/line_end.h"
#include "ingest/fast/navigator_avx2.h"
#include "ingest/fast/usual_line.h"
#include "ingest/log_record.h"
#include "ingest/store_pages.h"
#include "platform/processor.h"

namespace tollix {

void MonthReading::Stop() {
  stopped_ = true;
  store_.stopReading = true;
  store_.stopMonth = static_cast<int16_t>(month_);
  // The lines too long to keep were passed over inside the reader; they are lines all the same.
  store_.stopLine = linesRead_ + static_cast<uint32_t>(reader_.overLongLines());
  notices_.StoreFull(store_, month_);
}

// The reading's count and limit for the lines of one buffer (or one line), held here: a record written through a
// byte pointer may alias the store's own count, which would then be read again after every record.
class LineBatch {
 public:
  explicit LineBatch(MonthReading& reading)
      : reading_(reading),
        store_(reading.store_),
        count_(store_.count),
        // Below the limit and inside the array, so a store never sized is not written past its
        // end; and never from a count below 0.
        capacity_(store_.records.empty() ? -1 : std::min<int32_t>(store_.limit, static_cast<int32_t>(store_.records.size() - 1))),
        lines_(reading.linesRead_) {}
  ~LineBatch() { Sync(); }

  void CountLines(size_t lines) { lines_ += static_cast<uint32_t>(lines); }
  // The shapes of the month's lines seen so far.
  NavigatorShapes& Shapes() { return reading_.shapes_; }
  // How many more records the store takes.
  size_t Room() const { return count_ < 0 || count_ >= capacity_ ? 0 : static_cast<size_t>(capacity_ - count_); }
  // The places of the next `lines` records, which Room() has allowed, their pages made; nothing
  // is counted until Commit.
  UsageRecord* PlacesFor(size_t lines) {
    const auto first = static_cast<size_t>(count_) + 1;
    PrepareRecords(store_, first);
    PrepareRecords(store_, first + lines - 1);
    return &store_.records[first];
  }
  // The first `lines` of those places hold records now: counted, and the count told each time
  // it reaches a multiple of 256.
  void Commit(size_t lines) {
    if (lines == 0) return;
    const int32_t from = count_;
    count_ += static_cast<int32_t>(lines);
    reading_.counted_ = true;
    // A run is shorter than 256 records, so it passes one multiple of 256 at most.
    if ((from >> 8) != (count_ >> 8)) {
      store_.count = static_cast<int16_t>(count_ & ~int32_t{255});
      reading_.notices_.RecordsCounted(store_);
    }
  }
  // The place of the next record, which Room() has allowed, counted, told and its pages made.
  UsageRecord* NextPlace() {
    UsageRecord* const place = PlacesFor(1);
    Commit(1);
    return place;
  }
  // The last line counted found the store full: the reading stops.
  void Stop() {
    Sync();
    reading_.Stop();
  }
  // A line, the count kept here: a blank line is passed over, a record made of any other.
  bool Take(std::string_view line) {
    CountLines(1);
    if (IsBlankLogLine(line)) return true;
    if (Room() == 0) {
      Stop();
      return false;
    }
    FillRecordFromLine(*NextPlace(), line);
    return true;
  }

 private:
  void Sync() {
    store_.count = static_cast<int16_t>(count_);
    reading_.linesRead_ = lines_;
  }

  MonthReading& reading_;
  UsageStore& store_;
  int32_t count_;
  const int32_t capacity_;
  uint32_t lines_;
};

bool MonthReading::TakeLine(std::string_view line) {
  LineBatch batch(*this);
  return batch.Take(line);
}

namespace {

// The plain way: each line cut at its CR, then its record made in one pass where it has the usual
// shape, else by the general rules.
size_t TakeLinesPlain(const char* const bytes, const size_t size, MonthReading& reading) {
  LineBatch batch(reading);
  const char* line = bytes;
  const char* const end = bytes + size;
  while (const char* const cr = FindLogLineEnd(line, static_cast<size_t>(end - line))) {
    if (!batch.Take({line, static_cast<size_t>(cr - line)})) break;
    line = cr + 2;
  }
  return static_cast<size_t>(line - bytes);
}

#if defined(TOLLIX_X86)
// The AVX2 way. The navigator's lines are read a run at a time by a loop with no call in it,
// straight into their places in the store, whose room is checked once a run; the line that ends a
// run goes through Take, and so does every line once the store has no room for a whole run.
constexpr size_t kRunLines = 32;

// How a run of the navigator's lines ends.
enum class RunEnd { kFull, kBlockEnds, kOtherLine, kLongLine };

[[gnu::target("avx2,bmi,bmi2")]] size_t TakeLinesAvx2(const char* const bytes, const size_t size, MonthReading& reading) {
  LineBatch batch(reading);
  NavigatorShapes& shapes = batch.Shapes();
  const char* line = bytes;
  const char* const end = bytes + size;
  for (;;) {
    size_t length = 0;  // of the line that ends the run, when its end is in its 64 bytes
    RunEnd runEnd = RunEnd::kOtherLine;
    if (batch.Room() >= kRunLines) {
      // Up to the first line that is not the navigator's, or one the buffer does not hold whole.
      unsigned char* const run = reinterpret_cast<unsigned char*>(batch.PlacesFor(kRunLines));
      unsigned char* record = run;
      for (runEnd = RunEnd::kFull; record != run + kRunLines * sizeof(UsageRecord); record += sizeof(UsageRecord)) {
        // A line end is a CR with one more byte after it.
        if (line + 1 >= end) {
          runEnd = RunEnd::kBlockEnds;
          break;
        }
        // Past the bytes read the buffer holds anything, a CR too: a line end found there is no
        // nearer than the end of what was read, and is taken for it.
        const navigator_avx2::LineMarks marks = navigator_avx2::Avx2Marks(line);
        if (marks.lineEnds == 0) {  // a line longer than that, or the rest of the block
          runEnd = RunEnd::kLongLine;
          break;
        }
        length = static_cast<size_t>(std::countr_zero(marks.lineEnds));
        if (line + length + 1 >= end) {  // the last byte read or beyond: the line goes on in the next block
          runEnd = RunEnd::kBlockEnds;
          break;
        }
        NavigatorFields at;
        if (!shapes.Find(length, marks.commas & ((uint64_t{1} << length) - 1), at) ||
            !navigator_avx2::ReadShuffled(line, at, record)) {
          runEnd = RunEnd::kOtherLine;
          break;
        }
        line += length + 2;
      }
      const auto read = static_cast<size_t>(record - run) / sizeof(UsageRecord);
      batch.Commit(read);
      batch.CountLines(read);
      if (runEnd == RunEnd::kBlockEnds) return static_cast<size_t>(line - bytes);
      if (runEnd == RunEnd::kFull) continue;
    } else {
      runEnd = RunEnd::kLongLine;  // near the store's limit: a line at a time, found by its CR
    }
    // The line that ended the run, through the usual and general rules.
    if (runEnd == RunEnd::kLongLine) {
      const char* const lineEnd = FindLogLineEnd(line, static_cast<size_t>(end - line));
      if (lineEnd == nullptr) return static_cast<size_t>(line - bytes);
      length = static_cast<size_t>(lineEnd - line);
    }
    if (!batch.Take({line, length})) return static_cast<size_t>(line - bytes);
    line += length + 2;
  }
}
#endif

using TakeLines = size_t (*)(const char*, size_t, MonthReading&);

TakeLines LinesFor(LineScan scan) {
#if defined(TOLLIX_X86)
  if (scan == LineScan::kWidest && ProcessorHasAvx2()) return TakeLinesAvx2;
#else
  (void)scan;
#endif
  return TakeLinesPlain;
}

TakeLines& ChosenLines() {
  static TakeLines chosen = LinesFor(LineScan::kWidest);
  return chosen;
}

}  // namespace

size_t TakeBufferedLines(std::string_view unread, MonthReading& reading) {
  return ChosenLines()(unread.data(), unread.size(), reading);
}

void ReadLogLines(LogLineReader& reader, const char* fileName, MonthReading& reading) {
  for (;;) {
    const size_t taken = TakeBufferedLines(reader.Unread(), reading);
    if (reading.stopped()) return;
    reader.PassOver(taken);
    if (reader.ReadOn()) continue;
    int status = kLogLineRead;
    const std::string_view line = reader.NextLogLine(fileName, status);
    if (status != kLogLineRead || !reading.TakeLine(line)) return;
  }
}

void ChooseLineScan(LineScan scan) { ChosenLines() = LinesFor(scan); }

bool FillNavigatorLineRecord(UsageRecord& record, std::string_view line) {
#if defined(TOLLIX_X86)
  if (line.size() >= 64 || !ProcessorHasAvx2()) return false;
  // Digits past the line: a way that read past its end would take them into a number. A comma
  // there would be left out of the commas, which are only those of the line.
  char padded[64 + kBufferedLinesReach];
  std::memset(padded, '7', sizeof padded);
  std::memcpy(padded, line.data(), line.size());
  uint64_t commas = 0;
  for (size_t i = 0; i < line.size(); ++i) commas |= uint64_t{line[i] == ','} << i;
  NavigatorFields at;
  unsigned char bytes[sizeof(UsageRecord)];
  if (!FindNavigatorFields(line.size(), commas, at) || !navigator_avx2::ReadShuffled(padded, at, bytes)) return false;
  std::memcpy(&record, bytes, sizeof bytes);
  return true;
#else
  (void)record;
  (void)line;
  return false;
#endif
}

}  // namespace tollix
