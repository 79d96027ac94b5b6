// The UTF-8 decoder: the boundaries of each sequence length, the forms it refuses, and where a
// refused or cut-off sequence ends.
#include "base/utf8.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace tollix {
namespace {

using Status = Utf8Character::Status;

// Decodes one character at a time from the front of a byte string and checks the three outcomes:
// whole, malformed, or truncated by the end of the text. The table fixes the edges by hand, with
// the length that tells a caller where to go on. The two sweeps after it use AppendUtf8 as the
// counterpart: one encodes each code point and reads it back, the other decodes each pair of bytes
// and encodes the result again.
TEST(DecodeUtf8, TheBoundaryTable) {
  const struct {
    const char* what;
    std::string bytes;
    Status status;
    char32_t character;
    // For a malformed sequence, the bytes before the one that broke it, but at least 1. E2 94 41
    // gives 2, so the letter 41 is read next as a character of its own; E0 80 80 gives 1, since 80
    // may not follow E0. For a truncated one, all the bytes there are.
    size_t length;
  } cases[] = {
      {"U+0000, the first of one byte", std::string(1, '\0'), Status::Whole, 0x0, 1},
      {"U+007F, the last of one byte", "\x7F", Status::Whole, 0x7F, 1},
      {"U+0080, the first of two bytes", "\xC2\x80", Status::Whole, 0x80, 2},
      {"U+07FF, the last of two bytes", "\xDF\xBF", Status::Whole, 0x7FF, 2},
      {"U+0800, the first of three bytes", "\xE0\xA0\x80", Status::Whole, 0x800, 3},
      {"U+D7FF, the last before the surrogates", "\xED\x9F\xBF", Status::Whole, 0xD7FF, 3},
      {"U+E000, the first after them", "\xEE\x80\x80", Status::Whole, 0xE000, 3},
      {"U+FFFF, the last of three bytes", "\xEF\xBF\xBF", Status::Whole, 0xFFFF, 3},
      {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", Status::Whole, 0x10000, 4},
      {"U+10FFFF, the last of all", "\xF4\x8F\xBF\xBF", Status::Whole, 0x10FFFF, 4},
      {"only the first character is read", "\xC3\xA9\xC3\xA9", Status::Whole, 0xE9, 2},

      {"overlong U+0000 in two bytes", "\xC0\x80", Status::Malformed, 0, 1},
      {"overlong U+007F in two bytes", "\xC1\xBF", Status::Malformed, 0, 1},
      {"overlong U+0000 in three bytes", "\xE0\x80\x80", Status::Malformed, 0, 1},
      {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", Status::Malformed, 0, 1},
      {"overlong U+0000 in four bytes", "\xF0\x80\x80\x80", Status::Malformed, 0, 1},
      {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", Status::Malformed, 0, 1},
      {"surrogate U+D800", "\xED\xA0\x80", Status::Malformed, 0, 1},
      {"surrogate U+DFFF", "\xED\xBF\xBF", Status::Malformed, 0, 1},
      {"U+110000, beyond the last", "\xF4\x90\x80\x80", Status::Malformed, 0, 1},
      {"a lead byte of five bytes", "\xF8\x88\x80\x80\x80", Status::Malformed, 0, 1},
      {"F5, no lead byte at all", "\xF5\x80\x80\x80", Status::Malformed, 0, 1},
      {"FF", "\xFF", Status::Malformed, 0, 1},
      {"a lone continuation byte 80", "\x80", Status::Malformed, 0, 1},
      {"a lone continuation byte BF", "\xBF\x41", Status::Malformed, 0, 1},
      {"two bytes broken by a letter", "\xC3\x41", Status::Malformed, 0, 1},
      {"three bytes broken at the third", "\xE2\x94\x41", Status::Malformed, 0, 2},
      {"four bytes broken at the fourth", "\xF0\x9F\x98\x41", Status::Malformed, 0, 3},
      {"four bytes broken by a new lead byte", "\xF0\x9F\xC3\xA9", Status::Malformed, 0, 2},

      {"nothing", "", Status::Truncated, 0, 0},
      {"two bytes cut after the first", "\xC2", Status::Truncated, 0, 1},
      {"three bytes cut after the second", "\xE0\xA0", Status::Truncated, 0, 2},
      {"four bytes cut after the third", "\xF4\x8F\xBF", Status::Truncated, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Character decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.status, c.status);
    EXPECT_EQ(decoded.length, c.length);
    // The character is compared for whole sequences alone; the 0 in the other rows is a filler,
    // not an expectation.
    if (c.status == Status::Whole) {
      EXPECT_EQ(static_cast<uint32_t>(decoded.character), static_cast<uint32_t>(c.character));
    }
  }
}

// Against the encoder the program writes its UTF-8 with: every code point but the surrogates
// comes back whole from its bytes, and no cut of them is whole.
TEST(DecodeUtf8, EveryCodePointBackFromItsBytes) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates have no valid UTF-8 form, and the table above expects their bytes to be refused.
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string bytes;
    AppendUtf8(bytes, c);
    const Utf8Character decoded = DecodeUtf8(bytes);
    ASSERT_EQ(decoded.status, Status::Whole) << std::hex << static_cast<uint32_t>(c);
    ASSERT_EQ(static_cast<uint32_t>(decoded.character), static_cast<uint32_t>(c));
    ASSERT_EQ(decoded.length, bytes.size());
    // Drops the last byte. For a one-byte character this leaves an empty text, which counts as
    // truncated too.
    ASSERT_EQ(DecodeUtf8(std::string_view(bytes).substr(0, bytes.size() - 1)).status, Status::Truncated);
  }
}

// Every pair of bytes: whole exactly when the encoder gives those bytes for what was read.
TEST(DecodeUtf8, EveryPairOfBytesIsWholeOnlyInItsShortestForm) {
  // The counters are ints because a byte-sized one could never reach 256 and the loop would not
  // end.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      const Utf8Character decoded = DecodeUtf8(bytes);
      // A sequence is cut short by the end of the text, so a truncated pair must have used both
      // bytes. In the other cases a length of at least 1 guarantees that a caller stepping by it
      // moves forward.
      ASSERT_GE(decoded.length, decoded.status == Status::Truncated ? 2u : 1u);
      if (decoded.status != Status::Whole) continue;
      std::string again;
      AppendUtf8(again, decoded.character);
      // An overlong form accepted by mistake would fail here: C0 80 read as U+0000 would be
      // encoded as the single byte 00. Just the bytes used are compared, since a one-byte
      // character leaves the second byte unread.
      ASSERT_EQ(again, bytes.substr(0, decoded.length)) << first << " " << second;
    }
  }
}

}  // namespace
}  // namespace tollix
