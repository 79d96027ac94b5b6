// The navigator's line read with byte shuffles, for the AVX2 path of the load: the date, time and
// baud laid into place in one vector, the baud's and the minutes' digits checked and made numbers
// together, the forum name cut, padded and mapped sixteen bytes at a time. It takes exactly the
// lines ReadNavigatorFields (navigator_line.h) takes and gives the same records.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ingest/line_words.h"
#include "ingest/navigator_line.h"
#include "ingest/vector_bytes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLLIX_X86 1
#endif

#if defined(TOLLIX_X86) && defined(__SSE2__)
namespace tollix::shuffled_line {

using vector_bytes::Constants;
using vector_bytes::Vector16;
using vector_bytes::VectorBytes;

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

// ReadNavigatorFields' contract, the record written to `record` only for a line it takes.
struct ShuffledFields {
  [[gnu::target("avx2,bmi,bmi2")]] static inline bool Read(const char* line, const NavigatorFields& at,
                                                             unsigned char* record) {
    using line_words::Word;
    const VectorBytes* const k = Constants();
    const size_t c2 = at.c2, c4 = at.c4, c5 = at.c5;
    const unsigned shaped = NavigatorFieldsOpen(line, at) & static_cast<unsigned>(line[c5 - 2] == '.');

    // The baud's digits in the low half, the minutes' field in the high half, laid to the right.
    const NumberLayout& layout = kNumberLayouts[at.numberSizes];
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
    const __m128i kept = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(at.forumSize)), Vector16(k->places));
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

}  // namespace tollix::shuffled_line
#endif
