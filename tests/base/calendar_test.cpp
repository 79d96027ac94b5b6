// Calendar days, day numbers and billing cycles.
#include "base/calendar.h"

#include <gtest/gtest.h>

namespace tollix {
namespace {

// The table sets the century rule side by side: 19000229 is refused and 20000229 accepted. Year
// 0000 counts as a year, while month 00 and day 00 do not. "1994 315" and "1994-3-1" are eight
// characters long, so their length alone cannot rule them out.
TEST(CalendarDay, OnlyRealDaysOfEightDigits) {
  const struct {
    const char* text;
    bool day;
  } cases[] = {
      {"19940315", true},  {"19940229", false}, {"19960229", true},  {"19000229", false},
      {"20000229", true},  {"19940230", false}, {"19940001", false}, {"19941301", false},
      {"19940100", false}, {"19940131", true},  {"19940431", false}, {"1994031", false},
      {"1994 315", false}, {"1994-3-1", false}, {"00000101", true},  {"99991231", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CalendarDay(c.text).has_value(), c.day);
  }
  EXPECT_EQ(CalendarDay("19940315"), (CivilDate{1994, 3, 15}));
  EXPECT_EQ(DateDigits({1994, 3, 5}), "19940305");
}

TEST(DayNumber, CountsFrom1970AndBack) {
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber({2000, 3, 1}), 11017);
  EXPECT_EQ(DayNumber({1969, 12, 31}), -1);
  // Every day of four centuries round-trips and follows the one before.
  int64_t number = DayNumber({1899, 12, 31});
  for (CivilDate date{1900, 1, 1}; date.year < 2301;) {
    // An assertion that ends the test, since one slip would otherwise repeat for every later day.
    ASSERT_EQ(DayNumber(date), ++number) << date.year << "-" << date.month << "-" << date.day;
    ASSERT_EQ(DateOfDayNumber(number), date);
    // Steps the date by month lengths alone, independently of the day numbers being tested: 28
    // February 1900 goes to 1 March, 31 December to 1 January.
    date = date.day < DaysInMonth(date.year, date.month)
               ? CivilDate{date.year, date.month, date.day + 1}
               : (date.month < 12 ? CivilDate{date.year, date.month + 1, 1} : CivilDate{date.year + 1, 1, 1});
  }
  EXPECT_EQ(AddDays({1994, 2, 28}, 1), (CivilDate{1994, 3, 1}));
  EXPECT_EQ(AddDays({1996, 2, 28}, 1), (CivilDate{1996, 2, 29}));
}

TEST(Cycles, StartOnTheDayAndCrossTheNewYear) {
  const struct {
    CivilDate date;
    int cycleDay;
    CivilDate start, end;
  } cases[] = {
      {{1994, 3, 15}, 15, {1994, 3, 15}, {1994, 4, 14}},
      {{1994, 3, 14}, 15, {1994, 2, 15}, {1994, 3, 14}},
      {{1994, 1, 10}, 15, {1993, 12, 15}, {1994, 1, 14}},
      {{1993, 12, 31}, 15, {1993, 12, 15}, {1994, 1, 14}},
      {{1994, 2, 28}, 28, {1994, 2, 28}, {1994, 3, 27}},
      {{1996, 2, 29}, 1, {1996, 2, 1}, {1996, 2, 29}},
      {{1994, 12, 31}, 1, {1994, 12, 1}, {1994, 12, 31}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(DateDigits(c.date) + " day " + std::to_string(c.cycleDay));
    const CivilDate start = CycleStart(c.date, c.cycleDay);
    EXPECT_EQ(start, c.start);
    // The end is the day before the next start: with cycle day 15, 14 March 1994 falls in the
    // cycle from 15 February to 14 March.
    EXPECT_EQ(CycleEnd(start, c.cycleDay), c.end);
  }
  EXPECT_EQ(NextCycleStart({1994, 12, 15}, 15), (CivilDate{1995, 1, 15}));
}

}  // namespace
}  // namespace tollix
