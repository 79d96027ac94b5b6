// Whole lines from the line reader's buffer into the store: one look at the 64 bytes from each
// line's start finds its CR and its commas together, the places of its fields are those kept for
// lines of its commas and length, and a navigator's line becomes its record from those places;
// every other line goes through FillRecordFromLine. The loop is built
// for AVX2, whose path also reads the fields with byte shuffles, and for SSE2 (or plain words),
// whose path reads them as words; the processor's widest is chosen at the first call.
#include "ingest/buffered_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "ingest/line_marks.h"
#include "ingest/line_words.h"
#include "ingest/navigator_line.h"
#include "ingest/shuffled_line.h"

// The C library's record of the processor's features (its header is C, which g++ takes and
// clang++ does not: clang builds ask the processor).
#if defined(TOLLIX_X86) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#if defined(CPU_FEATURE_ACTIVE)
#define TOLLIX_LIBC_CPU_FEATURES 1
#endif
#endif

namespace tollix {

static_assert(kLogBufferSlack >= kNavigatorLoadReach, "a line's loads stay inside the reader's buffer");
static_assert(kLogBufferSlack >= 64, "the masks are made 64 bytes at a time");

bool MonthReading::TakeLine(std::string_view line) {
  ++linesRead_;
  if (IsBlankLogLine(line)) return true;
  // The array bound too, so a store that was never sized cannot be written past its end.
  if (store_.count >= store_.limit || static_cast<size_t>(store_.count) + 1 >= store_.records.size()) {
    Stop();
    return false;
  }
  ++store_.count;
  counted_ = true;
  // Now and then, not for every record: the count is for a screen that is shown at most every
  // 50 ms.
  if ((store_.count & 255) == 0) notices_.RecordsCounted(store_);
  const auto at = static_cast<size_t>(store_.count);
  store_.records.PrepareFor(at);
  FillRecordFromLine(store_.records[at], line);
  return true;
}

void MonthReading::Stop() {
  stopped_ = true;
  store_.stopReading = true;
  store_.stopMonth = static_cast<int16_t>(month_);
  // The lines too long to keep were passed over inside the reader; they are lines all the same.
  store_.stopLine = linesRead_ + static_cast<uint32_t>(reader_.overLongLines());
  notices_.StoreFull(store_, month_);
}

// TakeLine's count and limit for the lines of one buffer, held in registers: a record written
// through a byte pointer could be the count for all the compiler knows, so the store's own count
// would be read again after every record.
class LineBatch {
 public:
  explicit LineBatch(MonthReading& reading)
      : reading_(reading),
        store_(reading.store_),
        count_(store_.count),
        // As TakeLine's test: below the limit and inside the array, and never from a count below 0.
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
    store_.records.PrepareFor(first);
    store_.records.PrepareFor(first + lines - 1);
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
  // Any other line, through MonthReading.
  bool TakeLine(std::string_view line) {
    Sync();
    const bool more = reading_.TakeLine(line);
    count_ = store_.count;
    lines_ = reading_.linesRead_;
    return more;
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

namespace {

using line_marks::LineMarks;
using line_marks::WordMarks;
#if defined(TOLLIX_X86) && defined(__SSE2__)
using line_marks::Avx2Marks;
using line_marks::Sse2Marks;
using shuffled_line::ShuffledFields;
#endif

// The navigator's shape read as words (navigator_line.h).
struct WordFields {
  [[gnu::always_inline]] static inline bool Read(const char* line, const NavigatorFields& at, unsigned char* record) {
    NavigatorRecord words;
    if (!ReadNavigatorFields(line, at, words)) return false;
    PutNavigatorRecord(record, words);
    return true;
  }
};

// The navigator's lines are read a run at a time into records of their own, by a loop that calls
// nothing (a call would cost it the vector constants it keeps in registers), and then counted and
// put into the store; the line that ends a run goes through TakeLine.
constexpr size_t kRunLines = 32;

// How a run of the navigator's lines ends.
enum class RunEnd { kFull, kBlockEnds, kOtherLine, kLongLine };

template <LineMarks (*Marks)(const char*), class Fields>
[[gnu::always_inline]] inline size_t TakeLinesWith(const char* const bytes, const size_t size, MonthReading& reading) {
  LineBatch batch(reading);
  NavigatorShapes& shapes = batch.Shapes();
  // Where the store has room for a whole run, its records are read into their places there; else
  // into these plain bytes (which need no clearing first), and as many as fit are copied.
  alignas(32) unsigned char spare[kRunLines * sizeof(UsageRecord)];
  const char* line = bytes;
  const char* const end = bytes + size;
  for (;;) {
    const bool inPlace = batch.Room() >= kRunLines;
    unsigned char* const run = inPlace ? reinterpret_cast<unsigned char*>(batch.PlacesFor(kRunLines)) : spare;
    // Up to the first line that is not the navigator's, or one the buffer does not hold whole;
    // as few values as can be kept in registers live through the loop.
    unsigned char* record = run;
    size_t length = 0;  // of the line that ends the run, when its end is in its 64 bytes
    RunEnd runEnd = RunEnd::kFull;
    for (; record != run + sizeof spare; record += sizeof(UsageRecord)) {
      // A line end is a CR with one more byte after it.
      if (line + 1 >= end) {
        runEnd = RunEnd::kBlockEnds;
        break;
      }
      // Past the bytes read the buffer holds anything, a CR too: a line end found there is no
      // nearer than the end of what was read, and is taken for it.
      const LineMarks marks = Marks(line);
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
      if (!shapes.Find(length, marks.commas & ((uint64_t{1} << length) - 1), at) || !Fields::Read(line, at, record)) {
        runEnd = RunEnd::kOtherLine;
        break;
      }
      line += length + 2;
    }
    // The run into the store, as much of it as the store takes.
    const auto read = static_cast<size_t>(record - run) / sizeof(UsageRecord);
    size_t stored = read;
    if (inPlace) {
      batch.Commit(read);
    } else {
      stored = std::min(read, batch.Room());
      for (size_t k = 0; k < stored; ++k) std::memcpy(batch.NextPlace(), run + k * sizeof(UsageRecord), sizeof(UsageRecord));
    }
    batch.CountLines(stored);
    if (stored < read) {
      // The reading stops at this line; where it stands in the buffer no longer matters.
      batch.CountLines(1);
      batch.Stop();
      return static_cast<size_t>(line - bytes);
    }
    if (runEnd == RunEnd::kBlockEnds) return static_cast<size_t>(line - bytes);
    if (runEnd == RunEnd::kFull) continue;
    // The line that ended the run, through the usual and general rules.
    if (runEnd == RunEnd::kLongLine) {
      const auto left = static_cast<size_t>(end - line);
      if (left <= 64) return static_cast<size_t>(line - bytes);
      const char* const lineEnd = FindLogLineEnd(line, left);
      if (lineEnd == nullptr) return static_cast<size_t>(line - bytes);
      length = static_cast<size_t>(lineEnd - line);
    }
    if (!batch.TakeLine({line, length})) return static_cast<size_t>(line - bytes);
    line += length + 2;
  }
}

using TakeLines = size_t (*)(const char*, size_t, MonthReading&);

size_t TakeLinesInWords(const char* bytes, size_t size, MonthReading& reading) {
  return TakeLinesWith<WordMarks, WordFields>(bytes, size, reading);
}

#if defined(TOLLIX_X86) && defined(__SSE2__)
size_t TakeLinesSse2(const char* bytes, size_t size, MonthReading& reading) {
  return TakeLinesWith<Sse2Marks, WordFields>(bytes, size, reading);
}

[[gnu::target("avx2,bmi,bmi2")]] size_t TakeLinesAvx2(const char* bytes, size_t size, MonthReading& reading) {
  return TakeLinesWith<Avx2Marks, ShuffledFields>(bytes, size, reading);
}
#endif

TakeLines LinesFor(LineScan scan) {
#if defined(TOLLIX_X86) && defined(__SSE2__)
  if (scan == LineScan::kWords) return TakeLinesInWords;
  if (scan == LineScan::kSse2) return TakeLinesSse2;
#if defined(TOLLIX_LIBC_CPU_FEATURES)
  // What the C library found at start: asking the processor again would cost a start-up as much
  // as the rest of the choice, more in a virtual machine, where each question traps.
  const bool avx2 = CPU_FEATURE_ACTIVE(AVX2) && CPU_FEATURE_ACTIVE(BMI1) && CPU_FEATURE_ACTIVE(BMI2);
#else
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#endif
  return avx2 ? TakeLinesAvx2 : TakeLinesSse2;
#else
  (void)scan;
  return TakeLinesInWords;
#endif
}

using ReadLine = bool (*)(const char*, size_t, uint64_t, unsigned char*);

bool ReadInWords(const char* line, size_t length, uint64_t commas, unsigned char* record) {
  NavigatorFields at;
  return FindNavigatorFields(length, commas, at) && WordFields::Read(line, at, record);
}

#if defined(TOLLIX_X86) && defined(__SSE2__)
[[gnu::target("avx2,bmi,bmi2")]] bool ReadShuffled(const char* line, size_t length, uint64_t commas, unsigned char* record) {
  NavigatorFields at;
  return FindNavigatorFields(length, commas, at) && ShuffledFields::Read(line, at, record);
}
#endif

ReadLine ReadLineFor(LineScan scan) {
#if defined(TOLLIX_X86) && defined(__SSE2__)
  if (scan == LineScan::kWidest && LinesFor(scan) == TakeLinesAvx2) return ReadShuffled;
#else
  (void)scan;
#endif
  return ReadInWords;
}

TakeLines& ChosenLines() {
  static TakeLines chosen = LinesFor(LineScan::kWidest);
  return chosen;
}

}  // namespace

size_t TakeBufferedLines(std::string_view unread, MonthReading& reading) {
  return ChosenLines()(unread.data(), unread.size(), reading);
}

void ChooseLineScan(LineScan scan) { ChosenLines() = LinesFor(scan); }

bool FillNavigatorLineRecord(UsageRecord& record, std::string_view line, LineScan scan) {
  if (line.size() >= 64) return false;
  // Digits past the line: a path that read past its end would take them into a number. A
  // comma there would be left out of the commas, which are only those of the line.
  char padded[kNavigatorLoadReach];
  std::memset(padded, '7', sizeof padded);
  std::memcpy(padded, line.data(), line.size());
  uint64_t commas = 0;
  for (size_t i = 0; i < line.size(); ++i) commas |= uint64_t{line[i] == ','} << i;
  unsigned char bytes[sizeof(UsageRecord)];
  if (!ReadLineFor(scan)(padded, line.size(), commas, bytes)) return false;
  std::memcpy(&record, bytes, sizeof bytes);
  return true;
}

}  // namespace tollix
