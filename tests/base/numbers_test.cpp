// Number texts, whole numbers read from texts, and right-aligned number fields.
#include "base/numbers.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace tollix {
namespace {

// Holds the conversions between numbers and text against tables of worked cases. NumberText writes
// a number behind one sign position, and NumberField fits such a text into a mask as wide as the
// field; PaddedNumberField does both steps with a blank in front. ReadWholeNumber goes the other
// way and yields a number for whatever text it is given, 0 where no digits can be read.
TEST(NumberText, SignPositionThenDigits) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, " 0"},           {7, " 7"},          {-12, "-12"},      {-1, "-1"},
      {32767, " 32767"},   {-32768, "-32768"}, {1000000, " 1000000"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NumberText(c.value), c.text);
  }
}

// Blanks are skipped wherever they stand, so "1 2" is 12 and "  - 5" is -5. The first other
// character that is no digit ends the number: "1,000" gives 1, and "+5" gives 0 because the plus
// sign already stops it. A NUL byte stops it too.
TEST(ReadWholeNumber, WorkedCases) {
  const struct {
    std::string text;
    int32_t value;
  } cases[] = {
      {"12.80", 12},  {" 2400", 2400}, {"1 2", 12},   {"-1000", -1000}, {"+5", 0},     {"abc", 0},
      {"38400", 38400}, {"", 0},       {"   ", 0},   {"-", 0},         {"12x34", 12}, {"1,000", 1},
      {"  - 5", -5},  {"0042", 42},    {std::string("7\0" "8", 3), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadWholeNumber(c.text), c.value);
  }
  // Callers that keep a baud in 16 bits get 38400 - 65536 = -27136.
  EXPECT_EQ(static_cast<int16_t>(ReadWholeNumber("38400")), -27136);
}

TEST(ReadWholeNumber, TooManyDigitsKeepTheLow32Bits) {
  // 4294967296 is 2^32: its low 32 bits are 0; 4294967297 wraps to 1.
  EXPECT_EQ(ReadWholeNumber("4294967296"), 0);
  EXPECT_EQ(ReadWholeNumber("4294967297"), 1);
  // 2147483648 is 2^31, whose 32-bit pattern is INT32_MIN. Negating it modulo 2^32 gives the same
  // pattern, hence the same result for the negative text below.
  EXPECT_EQ(ReadWholeNumber("2147483648"), INT32_MIN);
  EXPECT_EQ(ReadWholeNumber("-2147483648"), INT32_MIN);
  // A long run of digits must neither trap nor take long.
  (void)ReadWholeNumber(std::string(100000, '9'));
}

// A number too long for its mask shows "%" followed by its last width - 1 digits: 14400 in four
// places becomes "%400", and -12 in two becomes "%2", losing its sign. A text without a number
// gives blanks.
TEST(NumberField, WorkedCases) {
  const struct {
    std::string text;
    std::string_view mask;
    std::string field;
  } cases[] = {
      // A number text alone: its sign position is the blank or the "-".
      {NumberText(2400), kMask4, "2400"},
      {NumberText(9600), kMask4, "9600"},
      {NumberText(14400), kMask4, "%400"},
      {NumberText(-12), kMask3, "-12"},
      {NumberText(-12), "##", "%2"},
      {NumberText(-1), kMask4, "  -1"},
      // One blank and a number text: at most width-1 digits, a blank before them.
      {" " + NumberText(7), kMask5, "    7"},
      {" " + NumberText(9999), kMask5, " 9999"},
      {" " + NumberText(12345), kMask5, "%2345"},
      {" " + NumberText(3), kMask3, "  3"},
      {" " + NumberText(12), kMask3, " 12"},
      {" " + NumberText(1000000), kMask7, "%000000"},
      {" " + NumberText(-5), kMask5, "   -5"},
      {"", kMask3, "   "},
      {"x", kMask3, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "] in " + std::string(c.mask));
    EXPECT_EQ(NumberField(c.text, c.mask), c.field);
  }
}

TEST(NumberField, AlwaysExactlyTheMaskWidth) {
  const std::string texts[] = {"", " ", "-", " 1", "-123456789012", " 12345678901234567890", "abc"};
  // Width 0 is included: an empty mask must give an empty field, whatever the text.
  for (size_t width = 0; width <= 10; ++width) {
    const std::string mask(width, '#');
    for (const std::string& text : texts) EXPECT_EQ(NumberField(text, mask).size(), width) << text;
  }
}

// The extra blank costs a place. 12345 has five digits, yet it overflows a five-wide mask, where
// at most four digits fit.
TEST(PaddedNumberField, IsOneBlankAndTheNumberText) {
  EXPECT_EQ(PaddedNumberField(5, kMask3), "  5");
  EXPECT_EQ(PaddedNumberField(12603, kMask7), "  12603");
  EXPECT_EQ(PaddedNumberField(12345, kMask5), "%2345");
}

}  // namespace
}  // namespace tollix
