// Days of the calendar: which eight-digit date texts name a real day, day numbers to count and
// step by, and the billing cycles that start on a given day of each month.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tollix {

struct CivilDate {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1 to the month's length
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
  friend auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

// Gregorian: every fourth year, but not a hundredth unless it is a four-hundredth.
constexpr bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
// 28 to 31 for months 1-12; 0 for any other month. Inline: the reports ask it of dates in bulk.
constexpr int DaysInMonth(int year, int month) {
  constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month];
}

// An eight-digit text "YYYYMMDD" whose month is 01-12 and whose day is within that month; any
// other text (fewer than eight bytes, a non-digit, month 00 or 13, February 30) is no day.
std::optional<CivilDate> CalendarDay(std::string_view text);
// "YYYYMMDD" of a date of years 0-9999.
std::string DateDigits(const CivilDate& date);
// "YYYY-MM-DD", as CSV, JSON and a plans file write a day.
std::string IsoDayText(const CivilDate& date);

// Days from 1970-01-01 (negative before it), so that dates compare and step as numbers.
int64_t DayNumber(const CivilDate& date);
CivilDate DateOfDayNumber(int64_t dayNumber);
CivilDate AddDays(const CivilDate& date, int64_t days);

// Billing cycles that start on day cycleDay (1-28) of every month; 1 is the calendar month. A
// date belongs to the cycle that starts on cycleDay of its own month when its day is cycleDay
// or later, else to the one that starts in the month before (December of the year before, for
// January).
CivilDate CycleStart(const CivilDate& date, int cycleDay);
// The first day of the cycle after the one that starts on `start`.
CivilDate NextCycleStart(const CivilDate& start, int cycleDay);
// The last day of the cycle that starts on `start`.
CivilDate CycleEnd(const CivilDate& start, int cycleDay);

}  // namespace tollix
