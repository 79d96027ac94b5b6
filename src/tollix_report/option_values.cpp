// Reading the values of tollix-report's options.
#include "tollix_report/option_values.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"
#include "base/utf8.h"

namespace tollix {

namespace {

constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // February of a leap year
constexpr size_t kLongestWhole = 9;  // digits of a whole part that cannot overflow 32 bits
constexpr int32_t kHighestRate = 32767;  // thousandths of a dollar an hour
constexpr int32_t kHighestBaud = 65535;

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits of at most kLongestWhole places as a number.
int64_t DigitsValue(std::string_view digits) {
  int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A whole part and up to `decimals` decimals after a point, as a number of 1/10^decimals.
std::optional<int64_t> ReadDecimal(std::string_view text, size_t decimals) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!IsDigits(whole) || whole.size() > kLongestWhole) return std::nullopt;
  if (point != std::string_view::npos && (!IsDigits(fraction) || fraction.size() > decimals)) return std::nullopt;
  int64_t value = DigitsValue(whole);
  for (size_t i = 0; i < decimals; ++i) value = value * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  return value;
}

}  // namespace

std::optional<DayText> ReadDayOption(std::string_view text) {
  std::string_view year, month, date;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year = text.substr(0, 4), month = text.substr(5, 2), date = text.substr(8, 2);
  } else if (text.size() == 8) {
    year = text.substr(0, 4), month = text.substr(4, 2), date = text.substr(6, 2);
  } else {
    return std::nullopt;
  }
  if (!IsDigits(year) || !IsDigits(month) || !IsDigits(date)) return std::nullopt;
  const int64_t m = DigitsValue(month), d = DigitsValue(date);
  if (m < 1 || m > 12) return std::nullopt;
  const int days = m == 2 && !IsLeapYear(DigitsValue(year)) ? 28 : kDaysInMonth[m - 1];
  if (d < 1 || d > days) return std::nullopt;
  DayText day;
  std::memcpy(day.data(), year.data(), 4);
  std::memcpy(day.data() + 4, month.data(), 2);
  std::memcpy(day.data() + 6, date.data(), 2);
  return day;
}

std::optional<int64_t> ReadDollarsOption(std::string_view text) { return ReadDecimal(text, 2); }

std::optional<int32_t> ReadWholeOption(std::string_view text, int32_t lowest, int32_t highest) {
  if (!IsDigits(text) || text.size() > kLongestWhole) return std::nullopt;
  const int64_t value = DigitsValue(text);
  if (value < lowest || value > highest) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<int16_t> ReadBaudOption(std::string_view text) {
  const std::optional<int32_t> baud = ReadWholeOption(text, 0, kHighestBaud);
  if (!baud) return std::nullopt;
  return static_cast<int16_t>(static_cast<uint16_t>(*baud));
}

std::optional<int32_t> ReadRateOption(std::string_view text) {
  const std::optional<int64_t> rate = ReadDecimal(text, 3);
  if (!rate || *rate > kHighestRate) return std::nullopt;
  return static_cast<int32_t>(*rate);
}

std::optional<Name8> ReadForumOption(std::string_view text) {
  Name8 name = kBlankName;
  size_t length = 0;
  for (size_t at = 0; at < text.size();) {
    const Utf8Character character = DecodeUtf8(text.substr(at));
    if (character.status != Utf8Character::Status::Whole || length == name.size()) return std::nullopt;
    const std::optional<uint8_t> code = UnicodeToCp437(character.character);
    if (!code) return std::nullopt;
    name[length++] = static_cast<char>(*code);
    at += character.length;
  }
  if (length == 0) return std::nullopt;
  return name;
}

}  // namespace tollix
