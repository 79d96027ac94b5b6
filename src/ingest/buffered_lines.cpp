// Whole lines from the line reader's buffer into the store. First the buffered bytes' commas and
// CRs become bit masks and the line ends a list, with wide vectors and no byte-by-byte walk; then
// each line is taken on its own, its start known from the end before it, so that the work of
// one line need not wait for the last. The navigator's lines become their records from where
// their commas are; every other line goes through FillRecordFromLine. The loop is built for AVX2
// and for SSE2 (or plain words), and the processor's widest is chosen at the first call.
#include "ingest/buffered_lines.h"

#include <algorithm>
#include <bit>

#include "ingest/line_words.h"
#include "ingest/navigator_line.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLLIX_X86 1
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

  void CountLine() { ++lines_; }
  // The place of the next record, told and its pages made; nullptr when the store is full, which
  // stops the reading.
  UsageRecord* NextPlace() {
    if (count_ < 0 || count_ >= capacity_) {
      Sync();
      reading_.Stop();
      return nullptr;
    }
    ++count_;
    reading_.counted_ = true;
    if ((count_ & 255) == 0) {
      store_.count = static_cast<int16_t>(count_);
      reading_.notices_.RecordsCounted(store_);
    }
    const auto at = static_cast<size_t>(count_);
    store_.records.PrepareFor(at);
    return &store_.records[at];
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

// Bit k set where byte k of the 64 bytes from p is a comma, and where it is a CR.
struct LineMarks {
  uint64_t commas;
  uint64_t lineEnds;
};

// Eight bytes at a time in plain words: each byte's high bit where it matches, gathered into
// eight bits by one multiply (every term lands on a bit of its own, so nothing carries).
inline LineMarks WordMarks(const char* p) {
  using namespace line_words;
  LineMarks marks{0, 0};
  const auto gather = [](uint64_t highBits) { return ((highBits >> 7) * 0x0102040810204080u) >> 56; };
  for (size_t i = 0; i < 64; i += 8) {
    if constexpr (std::endian::native == std::endian::little) {
      const uint64_t word = Word(p + i);
      marks.commas |= gather(ZeroBytes(word ^ (kOnes * ','))) << i;
      marks.lineEnds |= gather(ZeroBytes(word ^ (kOnes * '\r'))) << i;
    } else {
      for (size_t k = i; k < i + 8; ++k) {
        marks.commas |= uint64_t{p[k] == ','} << k;
        marks.lineEnds |= uint64_t{p[k] == '\r'} << k;
      }
    }
  }
  return marks;
}

#if defined(TOLLIX_X86) && defined(__SSE2__)
inline LineMarks Sse2Marks(const char* p) {
  const __m128i comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r');
  LineMarks marks{0, 0};
  for (int i = 0; i < 64; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    marks.commas |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)))} << i;
    marks.lineEnds |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)))} << i;
  }
  return marks;
}

[[gnu::target("avx2")]] inline LineMarks Avx2Marks(const char* p) {
  const __m256i comma = _mm256_set1_epi8(','), cr = _mm256_set1_epi8('\r');
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const auto bits = [](int mask) { return uint64_t{static_cast<uint32_t>(mask)}; };
  return {bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, comma))) |
              (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, comma))) << 32),
          bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr))) |
              (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr))) << 32)};
}
#endif

// The masks of a buffer: one word for each 64 bytes, and a word of zeros after the last, so that
// the 64 bits from any byte can be read.
constexpr size_t kMaskWords = (kLogBlockSize + 63) / 64 + 1;
// A line end takes two bytes, so no buffer holds more.
constexpr size_t kMostLineEnds = kLogBlockSize / 2;

// The 64 bits from bit `at` on.
inline uint64_t BitsFrom(const uint64_t* words, size_t at) {
  const size_t word = at / 64, shift = at % 64;
  // Shifting the next word by one and then by 63 - shift leaves no shift by 64.
  return (words[word] >> shift) | ((words[word + 1] << 1) << (63 - shift));
}

// One line, the navigator's shape first; false once the reading has stopped.
[[gnu::always_inline]] inline bool TakeOneLine(const char* line, size_t length, uint64_t commas, LineBatch& batch) {
  NavigatorRecord words;
  if (length < 64 && ReadNavigatorLine(line, length, commas & ((uint64_t{1} << length) - 1), words)) {
    batch.CountLine();
    UsageRecord* const place = batch.NextPlace();
    if (place == nullptr) return false;
    PutNavigatorRecord(*place, words);
    return true;
  }
  return batch.TakeLine({line, length});
}

// The lines one by one, each found from the 64 bytes at its start: for a buffer whose masks
// cannot tell the line ends alone (a CR right after a CR, which may be a line end's partner).
template <LineMarks (*Marks)(const char*)>
[[gnu::always_inline]] inline size_t TakeLinesOneByOne(const char* const bytes, const size_t size, LineBatch& batch) {
  size_t at = 0;
  while (at + 1 < size) {
    const char* const line = bytes + at;
    const size_t left = size - at;
    LineMarks marks = Marks(line);
    if (left < 64) marks.lineEnds &= (uint64_t{1} << left) - 1;  // past the bytes read, anything
    size_t length;
    if (marks.lineEnds != 0) {
      length = static_cast<size_t>(std::countr_zero(marks.lineEnds));
      if (length + 1 >= left) break;  // the last byte read: the line goes on in the next block
    } else {
      if (left <= 64) break;
      const char* const end = FindLogLineEnd(line, left);
      if (end == nullptr) break;
      length = static_cast<size_t>(end - line);
    }
    if (!TakeOneLine(line, length, marks.commas, batch)) return at;
    at += length + 2;
  }
  return at;
}

template <LineMarks (*Marks)(const char*)>
[[gnu::always_inline]] inline size_t TakeLinesWith(const char* const bytes, const size_t size, MonthReading& reading) {
  LineBatch batch(reading);
  if (size < 2) return 0;
  // The masks, the bits past the last byte read cleared.
  uint64_t commaBits[kMaskWords], endBits[kMaskWords];
  const size_t words = (size + 63) / 64;
  uint64_t crAfterCr = 0;
  uint64_t lastEnds = 0;
  for (size_t w = 0; w < words; ++w) {
    const LineMarks marks = Marks(bytes + 64 * w);
    commaBits[w] = marks.commas;
    endBits[w] = marks.lineEnds;
  }
  if (const size_t tail = size % 64; tail != 0) {
    commaBits[words - 1] &= (uint64_t{1} << tail) - 1;
    endBits[words - 1] &= (uint64_t{1} << tail) - 1;
  }
  commaBits[words] = endBits[words] = 0;
  for (size_t w = 0; w < words; ++w) {
    crAfterCr |= endBits[w] & ((endBits[w] << 1) | (lastEnds >> 63));
    lastEnds = endBits[w];
  }
  // A CR right after another is the other's partner when that one ends a line: only a walk from
  // line to line can tell, which the navigator's logs never need.
  if (crAfterCr != 0) return TakeLinesOneByOne<Marks>(bytes, size, batch);

  // Every CR is a line end, but one that is the last byte read: no byte after it yet.
  uint16_t ends[kMostLineEnds + 8];
  size_t endCount = 0;
  for (size_t w = 0; w < words; ++w) {
    uint64_t bits = endBits[w];
    const auto base = static_cast<uint16_t>(64 * w);
    // Four places written whatever the count, the rest one by one: most words hold one or two.
    const int count = std::popcount(bits);
    uint16_t* const out = ends + endCount;
    for (int k = 0; k < 4; ++k) {
      out[k] = static_cast<uint16_t>(base + std::countr_zero(bits));
      bits &= bits - 1;
    }
    for (int k = 4; k < count; ++k) {
      out[k] = static_cast<uint16_t>(base + std::countr_zero(bits));
      bits &= bits - 1;
    }
    endCount += static_cast<size_t>(count);
  }
  if (endCount > 0 && ends[endCount - 1] + size_t{1} >= size) --endCount;

  size_t start = 0;
  for (size_t i = 0; i < endCount; ++i) {
    const size_t end = ends[i];
    if (!TakeOneLine(bytes + start, end - start, BitsFrom(commaBits, start), batch)) return start;
    start = end + 2;
  }
  return start;
}

using TakeLines = size_t (*)(const char*, size_t, MonthReading&);

size_t TakeLinesInWords(const char* bytes, size_t size, MonthReading& reading) {
  return TakeLinesWith<WordMarks>(bytes, size, reading);
}

#if defined(TOLLIX_X86) && defined(__SSE2__)
size_t TakeLinesSse2(const char* bytes, size_t size, MonthReading& reading) {
  return TakeLinesWith<Sse2Marks>(bytes, size, reading);
}

[[gnu::target("avx2,bmi,bmi2")]] size_t TakeLinesAvx2(const char* bytes, size_t size, MonthReading& reading) {
  return TakeLinesWith<Avx2Marks>(bytes, size, reading);
}
#endif

TakeLines LinesFor(LineScan scan) {
#if defined(TOLLIX_X86) && defined(__SSE2__)
  if (scan == LineScan::kWords) return TakeLinesInWords;
  if (scan == LineScan::kSse2) return TakeLinesSse2;
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return avx2 ? TakeLinesAvx2 : TakeLinesSse2;
#else
  (void)scan;
  return TakeLinesInWords;
#endif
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

}  // namespace tollix
