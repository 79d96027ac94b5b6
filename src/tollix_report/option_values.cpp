// Reading the values of tollix-report's options.
#include "tollix_report/option_values.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/calendar.h"
#include "base/utf8.h"
#include "console/cp437.h"

namespace tollix {

namespace {

// Turns option texts into the values the program holds, or into nullopt when a text does not fit.
// Dollars and rates share ReadDecimal, which returns a scaled integer; whole numbers and bauds go
// through ReadWholeOption, and days and forum names have readers of their own. Lengths are limited
// before DigitsValue runs, since it has no overflow check. No state is kept between calls.
constexpr size_t kLongestWhole = 9;  // digits of a whole part that cannot overflow 32 bits
constexpr size_t kLongestRateWhole = 2;
constexpr int32_t kHighestRate = 32767;  // thousandths of a dollar an hour
constexpr int32_t kHighestBaud = 65535;
constexpr int kHighestColumns = 9999;

bool IsDigits(std::string_view text) {
  // True for an empty text too, so callers that need a digit test for emptiness themselves.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits of at most kLongestWhole places as a number.
int64_t DigitsValue(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// Digits, one optional point and at most `decimals` digits after it, at least one digit in all,
// at most `wholeDigits` before the point: the number of 1/10^decimals.
std::optional<int64_t> ReadDecimal(std::string_view text, size_t wholeDigits, size_t decimals) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // A second point ends up in the fraction and fails the digit test there.
  if (!IsDigits(whole) || !IsDigits(fraction) || whole.size() > wholeDigits || fraction.size() > decimals) {
    return std::nullopt;
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;
  int64_t value = DigitsValue(whole);
  // Missing decimals count as zeros: "99.5" with two decimals goes from 99 to 995 to 9950.
  for (size_t i = 0; i < decimals; ++i) value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  return value;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::optional<DayText> ReadDayOption(std::string_view text) {
  std::string digits;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) + std::string(text.substr(8, 2));
  } else if (text.size() == 8) {
    digits = text;
  } else {
    return std::nullopt;
  }
  // Only length and hyphens are tested above, so refusing letters or an impossible day is left to
  // CalendarDay.
  if (!CalendarDay(digits)) return std::nullopt;
  DayText day;
  std::memcpy(day.data(), digits.data(), day.size());
  return day;
}

std::optional<int64_t> ReadDollarsOption(std::string_view text) { return ReadDecimal(text, kLongestWhole, 2); }

std::optional<int32_t> ReadWholeOption(std::string_view text, int32_t lowest, int32_t highest) {
  // Leading zeros count towards the length, so ten digits are refused even when their value is
  // small.
  if (text.empty() || !IsDigits(text) || text.size() > kLongestWhole) return std::nullopt;
  const int64_t value = DigitsValue(text);
  if (value < lowest || value > highest) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<int16_t> ReadBaudOption(std::string_view text) {
  const std::optional<int32_t> baud = ReadWholeOption(text, 0, kHighestBaud);
  if (!baud) return std::nullopt;
  // Values above 32767 become negative in the result: 38400 is held as -27136.
  return static_cast<int16_t>(static_cast<uint16_t>(*baud));
}

std::optional<int32_t> ReadRateOption(std::string_view text) {
  const std::optional<int64_t> rate = ReadDecimal(text, kLongestRateWhole, 3);
  // Two whole digits reach up to 99.999, so the upper limit needs its own test: "33" gives 33000
  // and is refused.
  if (!rate || *rate > kHighestRate) return std::nullopt;
  return static_cast<int32_t>(*rate);
}

std::optional<Name8> ReadForumOption(std::string_view text) {
  Name8 name = kBlankName;
  size_t length = 0;
  for (size_t at = 0; at < text.size();) {
    const Utf8Character character = DecodeUtf8(text.substr(at));
    // The length test stops a ninth character before it is written past the name. Characters are
    // counted, not UTF-8 bytes.
    if (character.status != Utf8Character::Status::Whole || length == name.size()) return std::nullopt;
    const std::optional<uint8_t> code = UnicodeToCp437(character.character);
    if (!code) return std::nullopt;
    name[length++] = Upper(static_cast<char>(*code));
    at += character.length;
  }
  if (length == 0) return std::nullopt;
  return name;
}

std::optional<int> ReadColumnsSetting(const char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string_view digits = text;
  if (digits.empty() || !IsDigits(digits)) return std::nullopt;
  // Skips leading zeros, so "00120" gives 120; for all zeros the min turns npos into the text's
  // end and the result is 0.
  const size_t first = std::min(digits.find_first_not_of('0'), digits.size());
  // Five or more significant digits give the maximum without being converted, so no length can
  // overflow.
  if (digits.size() - first > 4) return kHighestColumns;
  return std::min(static_cast<int>(DigitsValue(digits.substr(first))), kHighestColumns);
}

}  // namespace tollix
