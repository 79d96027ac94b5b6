// Whole lines from the line reader's buffer into the store: one look at the 64 bytes from each
// line's start finds its CR and its commas together, and a navigator's line becomes its record
// from where its commas are; every other line goes through FillRecordFromLine. The loop is built
// for AVX2, whose path also reads the fields with byte shuffles, and for SSE2 (or plain words),
// whose path reads them as words; the processor's widest is chosen at the first call.
#include "ingest/buffered_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

  void CountLines(size_t lines) { lines_ += static_cast<uint32_t>(lines); }
  // How many more records the store takes.
  size_t Room() const { return count_ < 0 || count_ >= capacity_ ? 0 : static_cast<size_t>(capacity_ - count_); }
  // The place of the next record, which Room() has allowed, counted, told and its pages made.
  UsageRecord* NextPlace() {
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

// The vectors the AVX2 path compares and shuffles with, read from memory where they are used: as
// constants the compiler would make each of them afresh on every line (three instructions each),
// for want of registers to keep them all in.
struct alignas(32) VectorBytes {
  std::array<uint8_t, 32> commas, lineEnds;
  std::array<uint8_t, 16> zeroDigits, digitCeiling, tens, hundreds, tenThousands;
  std::array<uint8_t, 16> dateOrder, timeOrder, baudPlace, places, blanks, fromLowerA, aboveLowerZ, caseBit, stars,
      starToBlank;
};
constexpr std::array<uint8_t, 16> Repeat16(std::initializer_list<uint8_t> pattern) {
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < 16; ++i) bytes[i] = pattern.begin()[i % pattern.size()];
  return bytes;
}
constexpr std::array<uint8_t, 32> Repeat32(uint8_t byte) {
  std::array<uint8_t, 32> bytes{};
  bytes.fill(byte);
  return bytes;
}
constexpr uint8_t kNone = 0x80;  // a shuffle's place that takes no byte
alignas(32) constexpr VectorBytes kVectorBytes{
    .commas = Repeat32(','),
    .lineEnds = Repeat32('\r'),
    .zeroDigits = Repeat16({'0'}),
    // A byte above 9 reaches the high bit when 0x76 is added.
    .digitCeiling = Repeat16({0x76}),
    .tens = Repeat16({10, 1}),
    .hundreds = Repeat16({100, 0, 1, 0}),
    .tenThousands = Repeat16({0x10, 0x27, 1, 0}),
    // The date's last four, its first two and its characters 4 and 5.
    .dateOrder = {6, 7, 8, 9, 0, 1, 3, 4, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    // From the time's second character: its characters 2 and 3, 5 and 6, 8 and 9.
    .timeOrder = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0, 1, 3, 4, 6, 7, kNone, kNone},
    .baudPlace = {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, 0, 1},
    .places = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    .blanks = Repeat16({' '}),
    // a to z moved to the lowest 26 signed values, and the first value above them.
    .fromLowerA = Repeat16({0x80 - 'a'}),
    .aboveLowerZ = Repeat16({0x80 + 26}),
    .caseBit = Repeat16({'a' - 'A'}),
    .stars = Repeat16({'*'}),
    .starToBlank = Repeat16({'*' ^ ' '}),
};

// The constants through a pointer the compiler cannot see through.
inline const VectorBytes* Constants() {
  const VectorBytes* bytes = &kVectorBytes;
  asm("" : "+r"(bytes));
  return bytes;
}
template <size_t N>
[[gnu::target("avx2")]] inline __m128i Vector16(const std::array<uint8_t, N>& bytes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

[[gnu::target("avx2")]] inline LineMarks Avx2Marks(const char* p) {
  const VectorBytes* const k = Constants();
  const __m256i comma = _mm256_load_si256(reinterpret_cast<const __m256i*>(k->commas.data()));
  const __m256i cr = _mm256_load_si256(reinterpret_cast<const __m256i*>(k->lineEnds.data()));
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const auto bits = [](int mask) { return uint64_t{static_cast<uint32_t>(mask)}; };
  return {bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, comma))) |
              (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, comma))) << 32),
          bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr))) |
              (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr))) << 32)};
}

// How the digits of a baud of n bytes and of minutes of m bytes (their point before the last) are
// laid into the two halves of a vector, each to the right of its half, the point left out; the
// places before them take "0"s.
struct NumberLayout {
  alignas(16) std::array<uint8_t, 16> order;  // the byte each place takes; 0x80 for none
  alignas(16) std::array<uint8_t, 16> zeros;  // "0" where a place takes none
};
constexpr size_t NumberLayoutAt(size_t baudDigits, size_t minutesSize) { return (baudDigits - 1) * 8 + (minutesSize - 1); }
constexpr std::array<NumberLayout, 64> kNumberLayouts = [] {
  std::array<NumberLayout, 64> layouts{};
  for (size_t n = 1; n <= 8; ++n) {
    for (size_t m = 1; m <= 8; ++m) {
      NumberLayout& layout = layouts[NumberLayoutAt(n, m)];
      layout.order.fill(0x80);
      layout.zeros.fill('0');
      // The baud, from the low half.
      for (size_t k = 0; k < n; ++k) {
        layout.order[8 - n + k] = static_cast<uint8_t>(k);
        layout.zeros[8 - n + k] = 0;
      }
      // The minutes' digits from the high half: those before the point, then the last.
      const size_t digits = m >= 2 ? m - 1 : 0;
      for (size_t k = 0; k + 1 < digits; ++k) {
        layout.order[16 - digits + k] = static_cast<uint8_t>(8 + k);
        layout.zeros[16 - digits + k] = 0;
      }
      if (digits > 0) {
        layout.order[15] = static_cast<uint8_t>(8 + m - 1);
        layout.zeros[15] = 0;
      }
    }
  }
  return layouts;
}();

// The navigator's shape read with byte shuffles: the date, time and baud laid into place in one
// vector, the baud's and the minutes' digits checked and made numbers together, the forum name
// cut, padded and mapped sixteen bytes at a time; the same records as WordFields gives.
struct ShuffledFields {
  [[gnu::target("avx2,bmi,bmi2")]] static inline bool Read(const char* line, size_t length, uint64_t commas,
                                                             unsigned char* record) {
    using line_words::Word;
    const VectorBytes* const k = Constants();
    // Where the commas are, as ReadNavigatorLine finds them.
    uint64_t rest = commas & (commas - 1);
    const auto next = [&rest] {
      const auto at = static_cast<size_t>(std::countr_zero(rest));
      rest &= rest - 1;
      return at;
    };
    const size_t c2 = next(), c3 = next(), c4 = next(), c5 = next();
    const auto forumEnd = static_cast<size_t>(std::countr_zero(rest | (uint64_t{1} << length)));
    const size_t baudDigits = c2 - 11, minutesSize = c5 - c4 - 1;
    const bool sized = ((commas & 0x7FF) == 0x400) & (baudDigits - 1 < 8) & (c3 == c2 + 10) & (c4 > c3 + 1) &
                       (minutesSize - 3 <= 5) & (forumEnd > c5 + 1);
    if (!sized) return false;
    const auto opens = [line](size_t at) { return static_cast<unsigned>((static_cast<uint8_t>(line[at]) & 0xDF) != 0); };
    const unsigned shaped = opens(0) & opens(c2 + 1) & opens(c5 + 1) & static_cast<unsigned>(line[c5 - 2] == '.');

    // The baud's digits in the low half, the minutes' field in the high half, laid to the right.
    const NumberLayout& layout = kNumberLayouts[NumberLayoutAt(baudDigits, minutesSize)];
    __m128i digits = _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + 11)),
                                      static_cast<long long>(Word(line + c4 + 1)), 1);
    digits = _mm_or_si128(_mm_shuffle_epi8(digits, _mm_load_si128(reinterpret_cast<const __m128i*>(layout.order.data()))),
                          _mm_load_si128(reinterpret_cast<const __m128i*>(layout.zeros.data())));
    const __m128i values = _mm_sub_epi8(digits, Vector16(k->zeroDigits));
    const int notDigits = _mm_movemask_epi8(_mm_adds_epu8(values, Vector16(k->digitCeiling)));
    if ((shaped == 0) | (notDigits != 0)) return false;
    // Pairs of digits, fours, then all eight: the baud in the low 32 bits, the minutes above.
    __m128i numbers = _mm_maddubs_epi16(values, Vector16(k->tens));
    numbers = _mm_madd_epi16(numbers, Vector16(k->hundreds));
    numbers = _mm_packus_epi32(numbers, numbers);
    numbers = _mm_madd_epi16(numbers, Vector16(k->tenThousands));

    // Bytes 8 to 23 of the record: the date text, the time text, then the baud's low two bytes.
    const __m128i date = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)), Vector16(k->dateOrder));
    const __m128i time =
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + c2 + 2)), Vector16(k->timeOrder));
    const __m128i baud = _mm_shuffle_epi8(numbers, Vector16(k->baudPlace));
    const __m128i dateTimeBaud = _mm_or_si128(_mm_or_si128(date, time), baud);

    // The forum field's first eight bytes, blanks after its end, a to z upper-cased, "*" a blank.
    __m128i forum = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + c5 + 1));
    const __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(forumEnd - c5 - 1)), Vector16(k->places));
    forum = _mm_blendv_epi8(Vector16(k->blanks), forum, kept);
    const __m128i lower = _mm_cmpgt_epi8(Vector16(k->aboveLowerZ), _mm_add_epi8(forum, Vector16(k->fromLowerA)));
    forum = _mm_sub_epi8(forum, _mm_and_si128(lower, Vector16(k->caseBit)));
    forum = _mm_xor_si128(forum, _mm_and_si128(_mm_cmpeq_epi8(forum, Vector16(k->stars)), Vector16(k->starToBlank)));

    unsigned char* const bytes = record;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(bytes), forum);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 8), dateTimeBaud);
    const auto minutes = static_cast<uint16_t>(_mm_extract_epi16(numbers, 2));
    std::memcpy(bytes + 24, &minutes, sizeof minutes);
    return true;
  }
};
#endif

// The navigator's shape read as words (navigator_line.h).
struct WordFields {
  [[gnu::always_inline]] static inline bool Read(const char* line, size_t length, uint64_t commas, unsigned char* record) {
    NavigatorRecord words;
    if (!ReadNavigatorLine(line, length, commas, words)) return false;
    PutNavigatorRecord(record, words);
    return true;
  }
};

// The navigator's lines are read a run at a time into records of their own, by a loop that calls
// nothing (a call would cost it the vector constants it keeps in registers), and then counted and
// put into the store; the line that ends a run goes through TakeLine.
constexpr size_t kRunLines = 32;

template <LineMarks (*Marks)(const char*), class Fields>
[[gnu::always_inline]] inline size_t TakeLinesWith(const char* const bytes, const size_t size, MonthReading& reading) {
  LineBatch batch(reading);
  // Plain bytes, which need no clearing first.
  alignas(32) unsigned char run[kRunLines][sizeof(UsageRecord)];
  size_t starts[kRunLines];
  size_t at = 0;
  for (;;) {
    // Up to the first line that is not the navigator's, or one the buffer does not hold whole.
    size_t read = 0;
    bool blockEnds = false;
    size_t length = 0;  // of the line that ends the run, when it has a line end in its 64 bytes
    bool lengthKnown = false;
    while (read < kRunLines) {
      // A line end is a CR with one more byte after it.
      if (at + 1 >= size) {
        blockEnds = true;
        break;
      }
      const char* const line = bytes + at;
      // Past the bytes read the buffer holds anything, a CR too: a line end found there is no
      // nearer than the end of what was read, and is taken for it.
      const LineMarks marks = Marks(line);
      if (marks.lineEnds == 0) break;  // a line longer than that, or the rest of the block
      length = static_cast<size_t>(std::countr_zero(marks.lineEnds));
      lengthKnown = true;
      if (at + length + 1 >= size) {  // the last byte read or beyond: the line goes on in the next block
        blockEnds = true;
        break;
      }
      if (!Fields::Read(line, length, marks.commas & ((uint64_t{1} << length) - 1), run[read])) break;
      starts[read++] = at;
      at += length + 2;
      lengthKnown = false;
    }
    // The run into the store, as much of it as the store takes.
    const size_t stored = std::min(read, batch.Room());
    for (size_t k = 0; k < stored; ++k) std::memcpy(batch.NextPlace(), run[k], sizeof(UsageRecord));
    batch.CountLines(stored);
    if (stored < read) {
      batch.CountLines(1);
      batch.Stop();
      return starts[stored];
    }
    if (blockEnds) return at;
    if (read == kRunLines) continue;
    // The line that ended the run, through the usual and general rules.
    if (!lengthKnown) {
      const size_t left = size - at;
      if (left <= 64) return at;
      const char* const end = FindLogLineEnd(bytes + at, left);
      if (end == nullptr) return at;
      length = static_cast<size_t>(end - (bytes + at));
    }
    if (!batch.TakeLine({bytes + at, length})) return at;
    at += length + 2;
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
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  return avx2 ? TakeLinesAvx2 : TakeLinesSse2;
#else
  (void)scan;
  return TakeLinesInWords;
#endif
}

using ReadLine = bool (*)(const char*, size_t, uint64_t, unsigned char*);

bool ReadInWords(const char* line, size_t length, uint64_t commas, unsigned char* record) {
  return WordFields::Read(line, length, commas, record);
}

#if defined(TOLLIX_X86) && defined(__SSE2__)
[[gnu::target("avx2,bmi,bmi2")]] bool ReadShuffled(const char* line, size_t length, uint64_t commas, unsigned char* record) {
  return ShuffledFields::Read(line, length, commas, record);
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
