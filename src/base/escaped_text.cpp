// Command-line text made safe to repeat in a message on a terminal.
#include "base/escaped_text.h"

#include <cstddef>
#include <cstdint>

namespace tollix {

namespace {

struct NamedEscape {
  char byte;
  char name;
};
constexpr NamedEscape kNamedEscapes[] = {{'\a', 'a'}, {'\b', 'b'}, {'\t', 't'},  {'\n', 'n'},
                                         {'\v', 'v'}, {'\f', 'f'}, {'\r', 'r'}, {'\\', '\\'}};

void AppendEscape(std::string& out, uint8_t byte) {
  out += '\\';
  for (const NamedEscape& named : kNamedEscapes) {
    if (static_cast<uint8_t>(named.byte) == byte) {
      out += named.name;
      return;
    }
  }
  out += static_cast<char>('0' + (byte >> 6));
  out += static_cast<char>('0' + ((byte >> 3) & 7));
  out += static_cast<char>('0' + (byte & 7));
}

// The length of the well-formed UTF-8 character that starts the text (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0.
size_t Utf8Length(std::string_view text) {
  const uint8_t lead = static_cast<uint8_t>(text[0]);
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

}  // namespace

std::string EscapedText(std::string_view text, bool utf8) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const uint8_t byte = static_cast<uint8_t>(text[at]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (byte >= 0x80 && utf8) {
      const size_t length = Utf8Length(text.substr(at));
      // The C1 controls are C2 80 to C2 9F; each of their bytes is escaped.
      const bool c1 = length == 2 && byte == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0;
      if (length != 0 && !c1) {
        out.append(text.substr(at, length));
        at += length;
        continue;
      }
    } else if (byte >= 0xA0) {
      out += static_cast<char>(byte);
      ++at;
      continue;
    }
    AppendEscape(out, byte);
    ++at;
  }
  return out;
}

}  // namespace tollix
