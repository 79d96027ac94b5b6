// One connection as the program holds it: the 26-byte usage record, which is also the record
// of "TOLLIX.CUM". Its integers are little-endian whatever the machine.
#pragma once

#include <array>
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

}  // namespace tollix
