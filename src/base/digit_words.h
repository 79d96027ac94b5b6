// Eight text bytes at a time as digits: whether each is "0" to "9", and the number they write.
// The line parser reads the baud and the minutes this way, the sort the date and time texts, the
// reports the dates of their periods.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tollix {

// A word holds eight bytes of text, the first in its lowest byte (a little-endian load).

// Zero when every byte of the word is a digit; else a bit set for each byte that is not (and
// perhaps for a neighbour of one: only zero or not zero is meant). A digit's high half is 3 and
// its low half below 10, so adding 6 leaves its high half 3 as well.
constexpr uint64_t DigitFlaws(uint64_t word) {
  constexpr uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
  return ((word & kHighHalves) ^ kThrees) | (((word + 0x0606060606060606u) & kHighHalves) ^ kThrees);
}

// The number that eight digits write, the first the most significant: pairs, then fours, then
// all eight, each step one multiply. Bytes that are not digits give some number below 2^64.
constexpr uint64_t EightDigitsValue(uint64_t word) {
  word = ((word & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  word = ((word & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return ((word & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
}

// The number that the word's last n bytes write (n from 1 to 8), the bytes below them ignored;
// adds to flaws a bit for any of the n that is no digit. Zeros put below the n bytes change no
// value.
constexpr uint64_t TopDigitsValue(uint64_t word, size_t n, uint64_t& flaws) {
  const uint64_t below = (uint64_t{1} << (8 * (8 - n))) - 1;  // the bytes under the n, none for 8
  const uint64_t digits = (word & ~below) | (0x3030303030303030u & below);
  flaws |= DigitFlaws(digits);
  return EightDigitsValue(digits);
}

// The same for the word's first n bytes (n from 1 to 8), the bytes above them ignored: they are
// moved to the top first.
constexpr uint64_t DigitsValue(uint64_t word, size_t n, uint64_t& flaws) {
  return TopDigitsValue(word << (8 * (8 - n)), n, flaws);
}

}  // namespace tollix
