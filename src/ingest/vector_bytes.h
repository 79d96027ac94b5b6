// The constant vectors of the load's AVX2 path: the bytes its line cut compares with, and the
// shuffles and multipliers of its parse of the navigator's line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ingest/line_words.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLLIX_X86 1
#endif

#if defined(TOLLIX_X86) && defined(__SSE2__)
namespace tollix::vector_bytes {

// The vectors the AVX2 path works with, read through line_words::Opaque: one pointer for them all.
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
inline constexpr uint8_t kNone = 0x80;  // a shuffle's place that takes no byte
inline constexpr std::array<uint8_t, 32> Repeat32(uint8_t byte) {
  std::array<uint8_t, 32> bytes{};
  bytes.fill(byte);
  return bytes;
}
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

// The constants through a pointer the compiler cannot see through.
inline const VectorBytes* Constants() { return line_words::Opaque(&kVectorBytes); }
template <size_t N>
[[gnu::target("avx2")]] inline __m128i Vector16(const std::array<uint8_t, N>& bytes) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.data()));
}

}  // namespace tollix::vector_bytes
#endif
