// The UTF-8 decoder, as the table of well-formed byte sequences of the Unicode standard.
#include "base/utf8.h"

#include <cstdint>

namespace tollix {

namespace {

// The range the second byte must lie in after a lead byte; the later bytes are 80-BF. The
// narrower ranges after E0, ED, F0 and F4 keep out the overlong forms, the surrogates and the
// code points above U+10FFFF.
struct LeadByte {
  uint8_t length;  // 0: no character starts with this byte
  uint8_t secondLow;
  uint8_t secondHigh;
  uint8_t bits;  // of the lead byte that belong to the character
};

constexpr LeadByte LeadOf(uint8_t byte) {
  if (byte < 0x80) return {1, 0, 0, 0x7F};
  if (byte < 0xC2) return {0, 0, 0, 0};
  if (byte < 0xE0) return {2, 0x80, 0xBF, 0x1F};
  if (byte == 0xE0) return {3, 0xA0, 0xBF, 0x0F};
  if (byte == 0xED) return {3, 0x80, 0x9F, 0x0F};
  if (byte < 0xF0) return {3, 0x80, 0xBF, 0x0F};
  if (byte == 0xF0) return {4, 0x90, 0xBF, 0x07};
  if (byte < 0xF4) return {4, 0x80, 0xBF, 0x07};
  if (byte == 0xF4) return {4, 0x80, 0x8F, 0x07};
  return {0, 0, 0, 0};
}

}  // namespace

Utf8Character DecodeUtf8(std::string_view bytes) {
  using Status = Utf8Character::Status;
  if (bytes.empty()) return {Status::Truncated, 0, 0};
  const auto first = static_cast<uint8_t>(bytes[0]);
  const LeadByte lead = LeadOf(first);
  if (lead.length == 0) return {Status::Malformed, 0, 1};
  char32_t character = first & lead.bits;
  for (size_t i = 1; i < lead.length; ++i) {
    if (i == bytes.size()) return {Status::Truncated, 0, i};
    const auto next = static_cast<uint8_t>(bytes[i]);
    const uint8_t low = i == 1 ? lead.secondLow : 0x80;
    const uint8_t high = i == 1 ? lead.secondHigh : 0xBF;
    if (next < low || next > high) return {Status::Malformed, 0, i};
    character = (character << 6) | (next & 0x3Fu);
  }
  return {Status::Whole, character, lead.length};
}

}  // namespace tollix
