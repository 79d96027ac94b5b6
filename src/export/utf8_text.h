// tollix-report's one reading of UTF-8: the check's findings about UTF-8 text in a log and the
// forum names given on the command line both ask it, and nothing else decides what UTF-8 is.
#pragma once

#include <cstddef>
#include <string_view>

namespace tollix {

struct Utf8Character {
  char32_t code = 0;
  size_t length = 0;  // bytes; 0 when the bytes at that place are no well-formed UTF-8
};

// The character that starts at `at` (within the text): an ASCII byte is itself, length 1; a
// well-formed sequence of two to four bytes its character (no overlong form, no surrogate, none
// beyond U+10FFFF); anything else length 0.
Utf8Character DecodeUtf8(std::string_view text, size_t at);

}  // namespace tollix
