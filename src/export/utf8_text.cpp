// Decoding one UTF-8 character.
#include "export/utf8_text.h"

namespace tollix {

namespace {

struct LeadRule {
  unsigned char lowest, highest;  // the lead bytes of this row
  size_t length;
  unsigned char mask;                     // the bits of the lead byte that belong to the character
  unsigned char secondLow, secondHigh;  // what the byte after it may be (no overlong form, no surrogate)
};
constexpr LeadRule kLeads[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},
};

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

}  // namespace

Utf8Character DecodeUtf8(std::string_view text, size_t at) {
  if (at >= text.size()) return {};
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  for (const LeadRule& rule : kLeads) {
    if (lead < rule.lowest || lead > rule.highest) continue;
    if (text.size() - at < rule.length) return {};
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < rule.secondLow || second > rule.secondHigh) return {};
    char32_t code = lead & rule.mask;
    for (size_t i = 1; i < rule.length; ++i) {
      const auto byte = static_cast<unsigned char>(text[at + i]);
      if (!IsContinuation(byte)) return {};
      code = (code << 6) | (byte & 0x3F);
    }
    return {code, rule.length};
  }
  return {};
}

}  // namespace tollix
