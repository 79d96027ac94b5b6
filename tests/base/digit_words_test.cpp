// The digits of a word, held against reading the text byte by byte: which texts are all digits,
// and the number those write.
#include "base/digit_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace tollix {
namespace {

// The text's bytes as a word, the first lowest; the bytes past the text are `rest`.
uint64_t WordOf(const std::string& text, char rest = 'x') {
  char bytes[8];
  std::memset(bytes, rest, sizeof bytes);
  std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), 8));
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// What the helpers must say, byte by byte.
bool PlainAllDigits(const std::string& text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
uint64_t PlainValue(const std::string& text) {
  uint64_t value = 0;
  for (const char c : text) value = value * 10 + static_cast<uint64_t>(c - '0');
  return value;
}

TEST(DigitWords, TellDigitsFromEveryOtherByteAndReadTheirNumber) {
  std::vector<std::string> texts = {"00000000", "99999999", "19940315", "12345678", "00000001", "90000000"};
  // A byte that is no digit at each place, among them the neighbours of "0" and "9" and high bytes.
  for (const char odd : {'\x2F', '\x3A', '\x80', '\xFF', '\0', ' ', 'A', '\xB0'}) {
    for (size_t at = 0; at < 8; ++at) {
      std::string text = "19940315";
      text[at] = odd;
      texts.push_back(text);
    }
  }
  // Short texts, of one to seven bytes, with and without a stranger.
  for (const std::string text : {"0", "7", "42", "999", "2400", "38400", "123456", "9999999", "1/", "12:", "\xFF"}) {
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(::testing::PrintToString(text));
    const bool digits = PlainAllDigits(text);
    if (text.size() == 8) {
      EXPECT_EQ(DigitFlaws(WordOf(text)) == 0, digits);
      if (digits) {
        EXPECT_EQ(EightDigitsValue(WordOf(text)), PlainValue(text));
      }
    }
    // The bytes after the text, whatever they are, play no part; nor those before it when the
    // text ends the word.
    for (const char rest : {'x', '5', '\xFF', '\0'}) {
      uint64_t flaws = 0;
      const uint64_t value = DigitsValue(WordOf(text, rest), text.size(), flaws);
      EXPECT_EQ(flaws == 0, digits) << "after it " << static_cast<int>(rest);
      if (digits) {
        EXPECT_EQ(value, PlainValue(text));
      }
      uint64_t topFlaws = 0;
      const uint64_t top = TopDigitsValue(WordOf(std::string(8 - text.size(), rest) + text), text.size(), topFlaws);
      EXPECT_EQ(topFlaws == 0, digits) << "before it " << static_cast<int>(rest);
      if (digits) {
        EXPECT_EQ(top, PlainValue(text));
      }
    }
  }
  // Flaws add up: a good text after a bad one leaves them set.
  uint64_t flaws = 0;
  DigitsValue(WordOf("12:4"), 4, flaws);
  DigitsValue(WordOf("1234"), 4, flaws);
  EXPECT_NE(flaws, 0u);
}

}  // namespace
}  // namespace tollix
