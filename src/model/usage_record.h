// One connection as the program holds it: the 26-byte usage record, which is also the record
// of "TOLLIX.CUM". Its integers are little-endian whatever the machine.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <type_traits>

namespace tollix {

// A signed 16-bit integer stored as two little-endian bytes.
struct LittleInt16 {
  std::array<uint8_t, 2> bytes{};
  int16_t Get() const { return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8))); }
  void Set(int16_t value) {
    const auto u = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(u & 0xFF);
    bytes[1] = static_cast<uint8_t>(u >> 8);
  }
};

struct UsageRecord {
  std::array<char, 8> forumName;  // upper case, blank-padded
  std::array<char, 8> dateText;   // YYYYMMDD
  std::array<char, 6> timeText;   // HHMMSS
  LittleInt16 baud;
  LittleInt16 minutes;  // tenths of a minute
};
static_assert(sizeof(UsageRecord) == 26, "a usage record is 26 bytes");
static_assert(std::is_trivially_copyable_v<UsageRecord>);

// The first 22 bytes, forum name, date text and time text, are the sort key.
inline constexpr size_t kSortKeyLength = 22;

// Up to eight bytes as one big-endian number, left-aligned: two such numbers compare as their
// bytes do one by one, each taken as unsigned 0 to 255.
template <size_t N>
inline uint64_t KeyWord(const std::array<char, N>& bytes) {
  static_assert(N == 8 || N == 6, "the key's fields are 8 and 6 bytes");
  if constexpr (std::endian::native == std::endian::little) {
    // Whole loads and byte swaps; a 6-byte copy into an 8-byte word would go through memory.
    if constexpr (N == 8) {
      uint64_t word;
      std::memcpy(&word, bytes.data(), 8);
      return __builtin_bswap64(word);
    } else {
      uint32_t high;
      uint16_t low;
      std::memcpy(&high, bytes.data(), 4);
      std::memcpy(&low, bytes.data() + 4, 2);
      return (uint64_t{__builtin_bswap32(high)} << 32) | (uint64_t{__builtin_bswap16(low)} << 16);
    }
  } else {
    uint64_t word = 0;
    for (size_t i = 0; i < N; ++i) word = (word << 8) | static_cast<uint8_t>(bytes[i]);
    return word << (8 * (8 - N));
  }
}

// The 8-byte name as one word, straight from memory: a name's identity (one compare tells two
// apart), not its order.
inline uint64_t NameWord(const UsageRecord& record) {
  uint64_t word;
  std::memcpy(&word, record.forumName.data(), sizeof word);
  return word;
}

// Ascending order of the 22-byte sort key: forum name, then date text, then time text.
inline bool SortKeyLess(const UsageRecord& a, const UsageRecord& b) {
  const uint64_t forumA = KeyWord(a.forumName), forumB = KeyWord(b.forumName);
  if (forumA != forumB) return forumA < forumB;
  const uint64_t dateA = KeyWord(a.dateText), dateB = KeyWord(b.dateText);
  if (dateA != dateB) return dateA < dateB;
  return KeyWord(a.timeText) < KeyWord(b.timeText);
}

}  // namespace tollix
