// Number texts and fields, shared by every part of the program.
#include "base/numbers.h"

namespace tollix {

std::string NumberText(int64_t value) {
  // Work in unsigned magnitude so the most negative value has a text too.
  const bool negative = value < 0;
  uint64_t magnitude = negative ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[24];
  int n = 0;
  // The digits come out lowest first and are read back in reverse below; testing after the
  // division lets 0 still give one digit.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string text(1, negative ? '-' : ' ');
  while (n > 0) text.push_back(digits[--n]);
  return text;
}

int32_t ReadWholeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  uint32_t number = 0;  // unsigned: overflow wraps to the low 32 bits instead of being undefined
  for (; i < text.size(); ++i) {
    const char c = text[i];
    // Blanks between digits do not end the number: "1 2" reads as 12, while "12.5" stops at the
    // point and gives 12.
    if (c == ' ') continue;
    if (c < '0' || c > '9') break;
    number = number * 10u + static_cast<uint32_t>(c - '0');
  }
  if (negative) number = 0u - number;
  return static_cast<int32_t>(number);
}

std::string NumberField(std::string_view text, std::string_view mask) {
  const size_t width = mask.size();
  std::string field(width, ' ');
  if (width == 0) return field;
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view laid = text.empty() ? std::string_view{} : text.substr(1);
  const size_t needed = laid.size() + (negative ? 1 : 0);
  // "-1234" in "###" needs 5 places, so it becomes "%34" and the sign is lost. At least width
  // characters are laid here, so the index below cannot go under zero.
  if (needed > width) {
    field[0] = '%';
    const size_t keep = width - 1;
    for (size_t i = 0; i < keep; ++i) field[1 + i] = laid[laid.size() - keep + i];
    return field;
  }
  const size_t start = width - laid.size();
  for (size_t i = 0; i < laid.size(); ++i) field[start + i] = laid[i];
  if (negative) field[start - 1] = '-';
  return field;
}

std::string PaddedNumberField(int64_t value, std::string_view mask) {
  // The added blank takes the sign position that NumberField drops, so the number's own blank or
  // "-" is laid out and uses a column: 100 in "###" gives "%00", 42 gives " 42".
  std::string padded(1, ' ');
  padded += NumberText(value);
  return NumberField(padded, mask);
}

}  // namespace tollix
