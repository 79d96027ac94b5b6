// Escaped text and drawing numbers for the pages.
#include "tollix_report/markup.h"

namespace tollix {

// Builds text for markup in two independent functions: one replaces five special characters byte
// by byte, the other writes a count of hundredths using integers only.
std::string Markup(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string Hundredths(int64_t value) {
  const bool negative = value < 0;
  // Negated as unsigned, because the lowest int64_t has no positive counterpart.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string text = std::to_string(magnitude / 100);
  const uint64_t fraction = magnitude % 100;
  if (fraction != 0) {
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    // The tens digit is always written: 1205 gives "12.05", 1250 gives "12.5".
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return negative && magnitude != 0 ? "-" + text : text;
}

}  // namespace tollix
