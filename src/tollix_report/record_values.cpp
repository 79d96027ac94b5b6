// A listed record's fields as texts.
#include "tollix_report/record_values.h"

#include <algorithm>

#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// Compares characters directly because std::isdigit is undefined for negative char values, which
// bytes above 127 can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <size_t N>
bool AllDigits(const std::array<char, N>& text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

std::string IsoDate(const std::array<char, 8>& date) {
  // Digits alone decide the form: "19940315" becomes "1994-03-15", while a text with any other
  // character is passed on in UTF-8.
  if (!AllDigits(date)) {
    std::string_view held(date.data(), date.size());
    while (!held.empty() && held.back() == ' ') held.remove_suffix(1);
    return Cp437ToUtf8(held);
  }
  return std::string(date.data(), 4) + "-" + std::string(date.data() + 4, 2) + "-" + std::string(date.data() + 6, 2);
}

std::string ClockTime(const std::array<char, 6>& time) {
  // Unlike a date, an odd time keeps its trailing blanks.
  if (!AllDigits(time)) return Cp437ToUtf8(std::string_view(time.data(), time.size()));
  return std::string(time.data(), 2) + ":" + std::string(time.data() + 2, 2) + ":" + std::string(time.data() + 4, 2);
}

}  // namespace

std::string DollarsToTheTenThousandth(int64_t cost) {
  std::string digits = std::to_string(cost > 0 ? cost : 0);
  // Padding to five digits leaves one before the point: 5 becomes "00005" and then "0.0005", while
  // 26322 needs no padding and gives "2.6322". A negative cost was already taken as 0.
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  digits.insert(digits.size() - 4, 1, '.');
  return digits;
}

// The order must match kRecordFieldNames and the RecordField indexes.
std::array<std::string, 8> RecordFields(const ListedRecord& listed) {
  const UsageRecord& record = *listed.record;
  return {IsoDate(record.dateText),
          ClockTime(record.timeText),
          NameText(record.forumName),
          BaudText(record.baud.Get()),
          std::to_string(listed.priced.baudClass),
          listed.free ? "yes" : "no",
          MinutesText(listed.priced.minutes),
          DollarsToTheTenThousandth(listed.priced.cost)};
}

}  // namespace tollix
