// A log line eight bytes at a time, word-at-a-time (SWAR): loads, the zero-byte test and the forum
// name of a field's first eight bytes, for the one-pass parse of the usual line (usual_line.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tollix::line_words {

inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
inline constexpr uint64_t kBlanks = 0x2020202020202020u;

// Eight bytes from `bytes` as one word, first byte lowest (a little-endian machine's load).
inline uint64_t Word(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The high bit of each byte that is zero, exactly: no carry flags a neighbour (the has-zero-byte
// test with the carries masked off).
constexpr uint64_t ZeroBytes(uint64_t word) { return ~(((word & kLow7) + kLow7) | word | kLow7); }

// Bytes below the byte at `at` (0 to 7).
constexpr uint64_t Below(size_t at) { return (uint64_t{1} << (8 * at)) - 1; }
// The low n bytes, 0 to 8.
constexpr uint64_t LowBytes(size_t n) { return n >= 8 ? ~uint64_t{0} : Below(n); }

// The forum name of a field's first eight bytes (n of them, the rest blanks): a to z
// upper-cased and "*" made a blank, byte by byte, as the general rule maps them.
constexpr uint64_t ForumWord(uint64_t word, size_t n) {
  const uint64_t kept = LowBytes(n);
  word = (word & kept) | (kBlanks & ~kept);
  const uint64_t seven = word & kLow7;
  const uint64_t atLeastA = seven + kOnes * (0x80 - 'a');
  const uint64_t beyondZ = seven + kOnes * (0x80 - 'z' - 1);
  const uint64_t lower = atLeastA & ~beyondZ & ~word & (kOnes * 0x80);
  word -= lower >> 2;  // 0x80 >> 2 is the 0x20 between the cases
  const uint64_t stars = ZeroBytes(word ^ (kOnes * '*'));
  return word ^ ((stars >> 7) * ('*' ^ ' '));
}

}  // namespace tollix::line_words
