// UTF-8 read one character at a time: the program's one decoder, for typed keys, the headless
// driver's key words, the log check's findings, forum names on tollix-report's command line and
// the messages that repeat command-line text.
#pragma once

#include <cstddef>
#include <string_view>

namespace tollix {

struct Utf8Character {
  enum class Status {
    Whole,      // a character: `character`, in `length` bytes
    Truncated,  // every byte given begins a character that needs more: `length` is all of them
    Malformed,  // the first `length` bytes (at least 1) begin no character: skip them
  };
  Status status = Status::Truncated;
  char32_t character = 0;
  size_t length = 0;
};

// The character at the start of the bytes, by the well-formed sequences of Unicode: overlong
// forms, the surrogates U+D800-U+DFFF, code points above U+10FFFF, a continuation byte without
// its lead and the lead bytes C0, C1 and F5-FF begin no character. A malformed sequence is cut
// after its longest part that could still have begun a character, so that a byte which cannot
// continue it is read again as a start of its own. No bytes at all are Truncated, length 0.
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace tollix
