// Command-line text made safe to repeat in a message on a terminal.
#include "base/escaped_text.h"

#include <cstddef>
#include <cstdint>

#include "base/utf8.h"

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

// The length of the well-formed UTF-8 character that starts the text, or 0.
size_t Utf8Length(std::string_view text) {
  const Utf8Character character = DecodeUtf8(text);
  return character.status == Utf8Character::Status::Whole ? character.length : 0;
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

std::string TextAsTyped(std::string_view text) {
  // Escaping doubles each backslash, which a name as typed keeps single.
  std::string doubled;
  for (char c : text) doubled.append(c == '\\' ? 2 : 1, c);
  std::string escaped = EscapedText(text, true);
  return escaped == doubled ? std::string(text) : escaped;
}

}  // namespace tollix
