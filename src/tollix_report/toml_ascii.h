// A TOML text as toml++ 3.3 may safely be given it: ASCII only, every other character of a basic
// string written as its \u escape, and the places in the ASCII text traced back to the file's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tollix {

// toml++ 3.3 tests characters for Unicode blanks in many places, inside strings too, and for most
// of U+00A1-U+0499, U+2C5E-U+3057 and U+FBC6-U+FEFE that test reaches a point it marks as never
// reached: undefined behaviour. Given only ASCII it never makes that test.
struct AsciiToml {
  std::string text;  // ASCII only, unless fault is set
  // The first character that has no ASCII form: its place in the file (line and column from 1,
  // columns counted in characters) and what is wrong; line 0 when there is none.
  uint32_t faultLine = 0;
  uint32_t faultColumn = 0;
  std::string fault;

  // The file's column of a place in the ASCII text (an escape's columns are its character's).
  uint32_t FileColumn(uint32_t line, uint32_t column) const;

  struct Escape {
    uint32_t line, column, length;  // in the ASCII text: where it starts and how long it is
  };
  std::vector<Escape> escapes;  // in the order of the text
};

// Reads the text as toml++ reads its strings and comments. A character other than ASCII in a
// basic string ("..." or """...""") becomes its \u or \U escape, and in a comment a "?". Anywhere
// else it is a fault: outside strings and comments (TOML has none there), in a literal string
// ('...', whose text has no escapes), right after a backslash (no escape begins so); so are bytes
// that are no UTF-8 character. A byte order mark at the start is left out. Where the text is no
// TOML and toml++ reads a part of it otherwise, that part is ASCII all the same.
AsciiToml ToAsciiToml(std::string_view text);

}  // namespace tollix
