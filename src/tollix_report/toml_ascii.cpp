// The TOML text made ASCII: one reading of its strings and comments, byte by byte.
#include "tollix_report/toml_ascii.h"

#include <algorithm>
#include <cstdio>

#include "base/utf8.h"

namespace tollix {

namespace {

enum class In { Outside, Comment, Basic, MultiBasic, Literal, MultiLiteral };

// "\u00E9", or "\U0001F600" beyond the first 65536 characters.
std::string EscapeOf(char32_t character) {
  char text[16];
  const auto code = static_cast<unsigned long>(character);
  std::snprintf(text, sizeof text, character <= 0xFFFF ? "\\u%04lX" : "\\U%08lX", code);
  return text;
}

}  // namespace

uint32_t AsciiToml::FileColumn(uint32_t line, uint32_t column) const {
  uint32_t extra = 0;
  for (const Escape& escape : escapes) {
    if (escape.line != line || escape.column >= column) continue;
    if (column < escape.column + escape.length) return escape.column - extra;
    extra += escape.length - 1;
  }
  return column - extra;
}

AsciiToml ToAsciiToml(std::string_view text) {
  AsciiToml made;
  made.text.reserve(text.size());
  In in = In::Outside;
  bool escaped = false;  // the byte before was a string's backslash
  uint32_t line = 1, column = 1, asciiColumn = 1;
  size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // ASCII throughout, as a plans file mostly is: the text as it is, as the reading below would
  // copy it byte by byte (only a character beyond ASCII is written otherwise, or is a fault).
  if (std::all_of(text.begin() + static_cast<ptrdiff_t>(i), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    made.text.assign(text.substr(i));
    return made;
  }
  const auto fault = [&](const char* what) {
    made.faultLine = line;
    made.faultColumn = column;
    made.fault = what;
    return made;
  };
  // The quotes from i on.
  const auto run = [&](char quote) {
    size_t n = 0;
    while (i + n < text.size() && text[i + n] == quote) ++n;
    return n;
  };
  const auto copy = [&](size_t n) {
    for (; n > 0; --n, ++i) {
      made.text += text[i];
      if (text[i] == '\n') {
        ++line;
        column = asciiColumn = 1;
      } else {
        ++column;
        ++asciiColumn;
      }
    }
  };

  while (i < text.size()) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const Utf8Character character = DecodeUtf8(text.substr(i));
      if (character.status != Utf8Character::Status::Whole) return fault("bytes that are no UTF-8 character");
      if (escaped) return fault("a character other than ASCII after a backslash: no escape begins so");
      switch (in) {
        case In::Outside: return fault("a character other than ASCII outside a string or a comment");
        case In::Literal:
        case In::MultiLiteral:
          return fault("a character other than ASCII in a literal string ('...'): write it in a basic string (\"...\")");
        case In::Comment:
          made.text += '?';
          ++asciiColumn;
          break;
        case In::Basic:
        case In::MultiBasic: {
          const std::string escape = EscapeOf(character.character);
          made.escapes.push_back({line, asciiColumn, static_cast<uint32_t>(escape.size())});
          made.text += escape;
          asciiColumn += static_cast<uint32_t>(escape.size());
          break;
        }
      }
      ++column;
      i += character.length;
      continue;
    }

    switch (in) {
      case In::Outside:
        if (c == '#') in = In::Comment;
        if (c == '"' || c == '\'') {
          const bool multi = run(c) >= 3;
          in = c == '"' ? (multi ? In::MultiBasic : In::Basic) : (multi ? In::MultiLiteral : In::Literal);
          if (multi) copy(2);
        }
        break;
      case In::Comment:
        if (c == '\n') in = In::Outside;
        break;
      case In::Basic:
      case In::MultiBasic:
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (in == In::Basic && (c == '"' || c == '\n')) {
          in = In::Outside;
        } else if (in == In::MultiBasic && c == '"' && run('"') >= 3) {
          copy(std::min<size_t>(run('"'), 5) - 1);  // three quotes close it; up to two more are its own
          in = In::Outside;
        }
        break;
      case In::Literal:
        if (c == '\'' || c == '\n') in = In::Outside;
        break;
      case In::MultiLiteral:
        if (c == '\'' && run('\'') >= 3) {
          copy(std::min<size_t>(run('\''), 5) - 1);
          in = In::Outside;
        }
        break;
    }
    copy(1);
  }
  return made;
}

}  // namespace tollix
