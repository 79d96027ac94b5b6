// Calendar days and billing cycles, by the civil-from-days and days-from-civil algorithms on
// 400-year eras.
#include "base/calendar.h"

namespace tollix {

// Only the first eight bytes are read; whatever follows them is ignored.
std::optional<CivilDate> CalendarDay(std::string_view text) {
  if (text.size() < 8) return std::nullopt;
  int digits[8];
  for (int i = 0; i < 8; ++i) {
    const char c = text[static_cast<size_t>(i)];
    if (c < '0' || c > '9') return std::nullopt;
    digits[i] = c - '0';
  }
  const CivilDate date{digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3],
                       digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]};
  // DaysInMonth gives 0 for a month outside 1-12, so this test rejects bad months too.
  if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

std::string DateDigits(const CivilDate& date) {
  std::string text(8, '0');
  int year = date.year;
  for (int i = 3; i >= 0; --i, year /= 10) text[static_cast<size_t>(i)] = static_cast<char>('0' + year % 10);
  text[4] = static_cast<char>('0' + date.month / 10);
  text[5] = static_cast<char>('0' + date.month % 10);
  text[6] = static_cast<char>('0' + date.day / 10);
  text[7] = static_cast<char>('0' + date.day % 10);
  return text;
}

std::string IsoDayText(const CivilDate& date) {
  const std::string digits = DateDigits(date);
  return digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
}

int64_t DayNumber(const CivilDate& date) {
  // Years are counted from March, which puts a leap day at the end of its year; January and
  // February belong to the year before.
  const int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Days since March 1, from a formula that follows the 31- and 30-day months: May 1 gives (153 *
  // 2 + 2) / 5 = 61, the days of March and April.
  const int64_t dayOfYear = (153 * (date.month > 2 ? date.month - 3 : date.month + 9) + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For 1970-01-01
  // the era is 4 and dayOfEra 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDayNumber(int64_t dayNumber) {
  const int64_t z = dayNumber + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // Leap days are taken out before dividing by 365: day 1460, a February 29, gives 1459 / 365 = 3,
  // not 4.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months since March, 0 to 11; 10 and 11 are January and February, which the lines below move
  // into the next calendar year.
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

CivilDate AddDays(const CivilDate& date, int64_t days) { return DateOfDayNumber(DayNumber(date) + days); }

// With cycleDay 15, January 10, 2024 belongs to the cycle that starts on December 15, 2023.
CivilDate CycleStart(const CivilDate& date, int cycleDay) {
  if (date.day >= cycleDay) return {date.year, date.month, cycleDay};
  return date.month == 1 ? CivilDate{date.year - 1, 12, cycleDay} : CivilDate{date.year, date.month - 1, cycleDay};
}

CivilDate NextCycleStart(const CivilDate& start, int cycleDay) {
  return start.month == 12 ? CivilDate{start.year + 1, 1, cycleDay} : CivilDate{start.year, start.month + 1, cycleDay};
}

CivilDate CycleEnd(const CivilDate& start, int cycleDay) { return AddDays(NextCycleStart(start, cycleDay), -1); }

}  // namespace tollix
