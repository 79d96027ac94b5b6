// The two keys of a month's counting sort (usage_sort.cpp, SortMonthRun): the day and hour
// (day * 32 + hour) and the minute and second (minute * 64 + second), from the digits of each
// record's date and time texts, each record's counted as they are made (the histograms of the
// two passes). Word-at-a-time (SWAR), the plain way, and with SSE2 two records a vector; both give
// the same values, counts and answer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/usage_record.h"
#include "platform/processor.h"

#if defined(TOLLIX_X86)
#include <emmintrin.h>
#endif

namespace tollix::moment_values {

// How many values each of the two can take.
inline constexpr size_t kLowValues = size_t{1} << 12, kHighValues = size_t{1} << 10;

// The digits of a record's day and time ("DDhhmmss", bytes 14 to 21), the first in the lowest byte.
inline uint64_t DayAndTimeDigits(const UsageRecord& record) {
  uint64_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(&record) + offsetof(UsageRecord, dateText) + 6, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Both values of each of `count` records into valueOf (the day and hour in the low 16 bits, the
// minute and second in the high 16), each counted in low (kLowValues counters) and high
// (kHighValues). True when the values order the records as their texts do: every byte a digit,
// the days and hours below 32 and the minutes and seconds below 64. Else the values are of no
// use, though every one stays below its count of values.
inline bool MonthValuesInWords(const UsageRecord* run, size_t count, uint32_t* valueOf, uint32_t* low, uint32_t* high) {
  // Whether every byte is a digit, from what all of them have in common: a digit's high half is
  // 3, and stays 3 when 6 is added to it.
  uint64_t anyBits = 0, allBits = ~uint64_t{0}, anyBitsUp = 0, allBitsUp = ~uint64_t{0};
  uint64_t sums = 0;  // of the values, each with what takes it past its bound to 128
  for (size_t k = 0; k < count; ++k) {
    const uint64_t digits = DayAndTimeDigits(run[k]);
    anyBits |= digits;
    allBits &= digits;
    anyBitsUp |= digits + 0x0606060606060606u;
    allBitsUp &= digits + 0x0606060606060606u;
    // The values of the pairs of digits in four 16-bit lanes (day, hour, minute, second), each
    // below 256 whatever the bytes, so that no lane carries into the next.
    const uint64_t pairs = ((digits & 0x0F0F0F0F0F0F0F0Fu) * 2561 >> 8) & 0x00FF00FF00FF00FFu;
    sums |= pairs + 0x0040004000600060u;  // + 96, + 96, + 64, + 64
    // Bits 0-4 to 5-9 and 16-20 to 0-4; bits 32-37 to 6-11 and 48-53 to 0-5.
    const auto highValue = static_cast<uint32_t>((((pairs & 0x1F001Fu) * 0x200001u) >> 16) & 0x3FF);
    const auto lowValue = static_cast<uint32_t>((pairs >> 26 & 0xFC0) | (pairs >> 48 & 0x3F));
    valueOf[k] = highValue | lowValue << 16;
    ++low[lowValue];
    ++high[highValue];
  }
  constexpr uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
  const bool digitsOnly = ((anyBits & kHighHalves) == kThrees) & ((allBits & kHighHalves) == kThrees) &
                          ((anyBitsUp & kHighHalves) == kThrees) & ((allBitsUp & kHighHalves) == kThrees);
  return digitsOnly && (sums & 0x0080008000800080u) == 0;
}

#if defined(TOLLIX_X86)
// The same, two records a vector: each 16-bit lane a pair of digits, and one multiply-add makes
// both values of a record.
inline bool MonthValuesSse2(const UsageRecord* run, size_t count, uint32_t* valueOf, uint32_t* low, uint32_t* high) {
  const __m128i nibbles = _mm_set1_epi8(0x0F), six = _mm_set1_epi8(6);
  const __m128i tensPlace = _mm_set1_epi16(0x00FF), ten = _mm_set1_epi16(10);
  // Lanes, low to high: day, hour, minute, second, then the same for the second record.
  const __m128i bounds = _mm_set_epi16(64, 64, 96, 96, 64, 64, 96, 96);
  const __m128i fields = _mm_set_epi16(0x3F, 0x3F, 0x1F, 0x1F, 0x3F, 0x3F, 0x1F, 0x1F);
  const __m128i weights = _mm_set_epi16(1, 64, 1, 32, 1, 64, 1, 32);
  __m128i anyBits = _mm_setzero_si128(), allBits = _mm_set1_epi8(-1);
  __m128i anyBitsUp = _mm_setzero_si128(), allBitsUp = _mm_set1_epi8(-1);
  __m128i sums = _mm_setzero_si128();
  // The values of two records (the second the first again past an odd count's end).
  const auto values = [&](uint64_t first, uint64_t second) {
    const __m128i digits = _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
    anyBits = _mm_or_si128(anyBits, digits);
    allBits = _mm_and_si128(allBits, digits);
    const __m128i up = _mm_add_epi8(digits, six);
    anyBitsUp = _mm_or_si128(anyBitsUp, up);
    allBitsUp = _mm_and_si128(allBitsUp, up);
    const __m128i halves = _mm_and_si128(digits, nibbles);
    const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(halves, tensPlace), ten), _mm_srli_epi16(halves, 8));
    sums = _mm_or_si128(sums, _mm_add_epi16(pairs, bounds));
    // 32-bit lanes: day * 32 + hour, minute * 64 + second, then the second record's; below
    // 2^12, so that packing them into 16 bits keeps them.
    const __m128i both = _mm_madd_epi16(_mm_and_si128(pairs, fields), weights);
    uint64_t packed;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&packed), _mm_packs_epi32(both, both));
    return packed;
  };
  size_t k = 0;
  for (; k + 2 <= count; k += 2) {
    const uint64_t two = values(DayAndTimeDigits(run[k]), DayAndTimeDigits(run[k + 1]));
    std::memcpy(&valueOf[k], &two, sizeof two);
    ++high[two & 0xFFFF];
    ++low[(two >> 16) & 0xFFFF];
    ++high[(two >> 32) & 0xFFFF];
    ++low[two >> 48];
  }
  if (k < count) {
    const uint64_t digits = DayAndTimeDigits(run[k]);
    const auto one = static_cast<uint32_t>(values(digits, digits));
    valueOf[k] = one;
    ++high[one & 0xFFFF];
    ++low[one >> 16];
  }
  // Every byte's high half 3 in what all of them have in common, and no value past its bound.
  const __m128i highHalves = _mm_set1_epi8(static_cast<char>(0xF0)), threes = _mm_set1_epi8(0x30);
  const auto allThrees = [&](__m128i bits) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(bits, highHalves), threes)) == 0xFFFF;
  };
  const bool digitsOnly = allThrees(anyBits) && allThrees(allBits) && allThrees(anyBitsUp) && allThrees(allBitsUp);
  return digitsOnly && (_mm_movemask_epi8(sums) & 0x5555) == 0;
}
#endif

// The widest the machine has.
inline bool MonthValues(const UsageRecord* run, size_t count, uint32_t* valueOf, uint32_t* low, uint32_t* high) {
#if defined(TOLLIX_X86)
  return MonthValuesSse2(run, count, valueOf, low, high);
#else
  return MonthValuesInWords(run, count, valueOf, low, high);
#endif
}

}  // namespace tollix::moment_values
