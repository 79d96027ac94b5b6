// The load's AVX2 way with a line: its CRs and commas found in one look at the 64 bytes from its
// start, and a line of the navigator's shape read with byte shuffles (pshufb): the date, time and
// baud laid into place in one vector, the baud's and the minutes' digits checked and made numbers
// together, the forum name cut, padded and mapped sixteen bytes at a time. It gives the record the
// general field rules give (log_record.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "ingest/fast/line_words.h"
#include "ingest/fast/navigator_shape.h"
#include "model/usage_record.h"
#include "platform/processor.h"

#if defined(TOLLIX_X86)
#include <immintrin.h>

namespace tollix::navigator_avx2 {

static_assert(offsetof(UsageRecord, forumName) == 0 && offsetof(UsageRecord, dateText) == 8 &&
                  offsetof(UsageRecord, timeText) == 16 && offsetof(UsageRecord, baud) == 22 &&
                  offsetof(UsageRecord, minutes) == 24,
              "the navigator's records are laid in at these places");

// The constant vectors: the bytes the line cut compares with, and the shuffles and multipliers of
// the parse.
struct alignas(32) VectorBytes {
  std::array<uint8_t, 32> commas, lineEnds;
  std::array<uint8_t, 16> zeroDigits, digitCeiling, tens, hundreds, tenThousands;
  std::array<uint8_t, 16> dateOrder, timeOrder, baudPlace, places, blanks, fromLowerA, aboveLowerZ, caseBit, stars,
      starToBlank;
};
inline constexpr std::array<uint8_t, 16> Repeat16(std::initializer_list<uint8_t> pattern) {
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < 16; ++i) bytes[i] = pattern.begin()[i % pattern.size()];
  return bytes;
}
inline constexpr std::array<uint8_t, 32> Repeat32(uint8_t byte) {
  std::array<uint8_t, 32> bytes{};
  bytes.fill(byte);
  return bytes;
}
inline constexpr uint8_t kNone = 0x80;  // a shuffle's place that takes no byte
alignas(32) inline constexpr VectorBytes kVectorBytes{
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

// The constants through a pointer the compiler cannot see through (an empty asm, an optimization
// barrier): each vector is then one load from the table where it is used, where as known
// constants the compiler would build each afresh from immediates. A whole run takes 0.8 million
// fewer instructions so, and 0.01 to 0.02 ms less.
inline const VectorBytes* Constants() {
  const VectorBytes* pointer = &kVectorBytes;
  asm("" : "+r"(pointer));
  return pointer;
}

template <size_t N>
[[gnu::target("avx2")]] inline __m128i Vector16(const std::array<uint8_t, N>& bytes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

// Bit k set where byte k of the 64 bytes from p is a comma, and where it is a CR.
struct LineMarks {
  uint64_t commas;
  uint64_t lineEnds;
};
[[gnu::target("avx2")]] inline LineMarks Avx2Marks(const char* p) {
  const VectorBytes& k = *Constants();
  const __m256i comma = _mm256_load_si256(reinterpret_cast<const __m256i*>(k.commas.data()));
  const __m256i cr = _mm256_load_si256(reinterpret_cast<const __m256i*>(k.lineEnds.data()));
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
inline constexpr std::array<NumberLayout, 64> kNumberLayouts = [] {
  std::array<NumberLayout, 64> layouts{};
  for (size_t n = 1; n <= 8; ++n) {
    for (size_t m = 1; m <= 8; ++m) {
      NumberLayout& layout = layouts[NumberSizes(n, m)];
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

// The 26 bytes of the record of a line whose fields FindNavigatorFields found at `at`, written to
// `record` only when the line is the navigator's: the baud digits, the minutes one to six digits,
// a point and one digit, and the date, time and forum not opening with a blank or NUL (the two
// bytes that differ from 0 only in bit 5, which the general rules cut from a field's start).
[[gnu::target("avx2,bmi,bmi2")]] inline bool ReadShuffled(const char* line, const NavigatorFields& at,
                                                          unsigned char* record) {
  using line_words::Word;
  const VectorBytes& k = *Constants();
  const size_t c2 = at.c2, c4 = at.c4, c5 = at.c5;
  const auto opens = [line](size_t place) {
    return static_cast<unsigned>((static_cast<uint8_t>(line[place]) & 0xDF) != 0);
  };
  const unsigned shaped = opens(0) & opens(c2 + 1) & opens(c5 + 1) & static_cast<unsigned>(line[c5 - 2] == '.');

  // The baud's digits in the low half, the minutes' field in the high half, laid to the right.
  const NumberLayout& layout = kNumberLayouts[at.numberSizes];
  __m128i digits = _mm_insert_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + 11)),
                                    static_cast<long long>(Word(line + c4 + 1)), 1);
  digits = _mm_or_si128(_mm_shuffle_epi8(digits, _mm_load_si128(reinterpret_cast<const __m128i*>(layout.order.data()))),
                        _mm_load_si128(reinterpret_cast<const __m128i*>(layout.zeros.data())));
  const __m128i values = _mm_sub_epi8(digits, Vector16(k.zeroDigits));
  const int notDigits = _mm_movemask_epi8(_mm_adds_epu8(values, Vector16(k.digitCeiling)));
  if ((shaped == 0) | (notDigits != 0)) return false;
  // Pairs of digits, fours, then all eight (pmaddubsw, pmaddwd): the baud in the low 32 bits, the
  // minutes above.
  __m128i numbers = _mm_maddubs_epi16(values, Vector16(k.tens));
  numbers = _mm_madd_epi16(numbers, Vector16(k.hundreds));
  numbers = _mm_packus_epi32(numbers, numbers);
  numbers = _mm_madd_epi16(numbers, Vector16(k.tenThousands));

  // Bytes 8 to 23 of the record: the date text, the time text, then the baud's low two bytes.
  const __m128i date = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)), Vector16(k.dateOrder));
  const __m128i time =
      _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + c2 + 2)), Vector16(k.timeOrder));
  const __m128i baud = _mm_shuffle_epi8(numbers, Vector16(k.baudPlace));
  const __m128i dateTimeBaud = _mm_or_si128(_mm_or_si128(date, time), baud);

  // The forum field's first eight bytes, blanks after its end, a to z upper-cased, "*" a blank.
  __m128i forum = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line + c5 + 1));
  const __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(at.forumSize)), Vector16(k.places));
  forum = _mm_blendv_epi8(Vector16(k.blanks), forum, kept);
  const __m128i lower = _mm_cmpgt_epi8(Vector16(k.aboveLowerZ), _mm_add_epi8(forum, Vector16(k.fromLowerA)));
  forum = _mm_sub_epi8(forum, _mm_and_si128(lower, Vector16(k.caseBit)));
  forum = _mm_xor_si128(forum, _mm_and_si128(_mm_cmpeq_epi8(forum, Vector16(k.stars)), Vector16(k.starToBlank)));

  _mm_storel_epi64(reinterpret_cast<__m128i*>(record), forum);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(record + 8), dateTimeBaud);
  const auto minutes = static_cast<uint16_t>(_mm_extract_epi16(numbers, 2));
  std::memcpy(record + 24, &minutes, sizeof minutes);
  return true;
}

}  // namespace tollix::navigator_avx2
#endif
