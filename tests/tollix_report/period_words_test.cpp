// The period words: which texts are periods, and the days and label of each, counted from a fixed
// today, with calendar months and with billing cycles, across the ends of months and of the year.
#include "tollix_report/period_words.h"

#include <gtest/gtest.h>

#include "model/shell_texts.h"
#include "reports/report_label.h"

namespace tollix {
namespace {

TEST(PeriodWords, WhichTextsArePeriods) {
  const struct {
    const char* text;
    bool period;
  } cases[] = {
      {"1994", true},        {"0000", true},        {"9999", true},        {"1994-03", true},     {"1994-12", true},
      {"1994-03-15", true},  {"2000-02-29", true},  {"today", true},       {"Last-Month", true},  {"THIS-CYCLE", true},
      {"199", false},        {"19940", false},      {"1994-3", false},     {"1994-00", false},    {"1994-13", false},
      {"1994-02-29", false}, {"1900-02-29", false}, {"1994/03", false},    {"1994-03-1", false},  {"1994-03-00", false},
      {"1994-03-32", false}, {"19940315", false},   {"last_month", false}, {"lastmonth", false},  {"", false},
      {"+994", false},       {"mar", false},        {"12", false},         {"1994-03-15x", false}, {"1994-03x15", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadPeriodWord(c.text).has_value(), c.period);
  }
}

// Each form and each word, counted from a fixed today, as the label the report then has.
TEST(PeriodWords, DaysAndLabelOfEachFormAndWord) {
  const struct {
    const char* text;
    CivilDate today;
    int cycleDay;
    const char* label;
    CivilDate first, last;
  } cases[] = {
      {"1994", {2001, 1, 1}, 0, "1994", {1994, 1, 1}, {1994, 12, 31}},
      {"1994-02", {2001, 1, 1}, 0, "FEB 1994", {1994, 2, 1}, {1994, 2, 28}},
      {"2000-02", {2001, 1, 1}, 0, "FEB 2000", {2000, 2, 1}, {2000, 2, 29}},
      {"1994-03-15", {2001, 1, 1}, 0, "03-15-1994", {1994, 3, 15}, {1994, 3, 15}},
      {"today", {1994, 3, 15}, 0, "03-15-1994", {1994, 3, 15}, {1994, 3, 15}},
      {"yesterday", {1994, 3, 1}, 0, "02-28-1994", {1994, 2, 28}, {1994, 2, 28}},
      {"yesterday", {1994, 1, 1}, 0, "12-31-1993", {1993, 12, 31}, {1993, 12, 31}},
      {"this-month", {1994, 3, 15}, 0, "MAR 1994", {1994, 3, 1}, {1994, 3, 31}},
      {"last-month", {1994, 1, 5}, 0, "DEC 1993", {1993, 12, 1}, {1993, 12, 31}},
      {"last-month", {1996, 3, 31}, 0, "FEB 1996", {1996, 2, 1}, {1996, 2, 29}},
      {"this-year", {1994, 3, 15}, 0, "1994", {1994, 1, 1}, {1994, 12, 31}},
      {"last-year", {1994, 1, 1}, 0, "1993", {1993, 1, 1}, {1993, 12, 31}},
      // Without a billing day the cycles are the calendar months, and so is a cycle day of 1.
      {"this-cycle", {1994, 3, 15}, 0, "MAR 1994", {1994, 3, 1}, {1994, 3, 31}},
      {"last-cycle", {1994, 1, 31}, 1, "DEC 1993", {1993, 12, 1}, {1993, 12, 31}},
      {"1994-03", {2001, 1, 1}, 1, "MAR 1994", {1994, 3, 1}, {1994, 3, 31}},
      // Billing cycles from the 15th: named by their days.
      {"this-cycle", {1994, 3, 15}, 15, "03-15-1994 TO 04-14-1994", {1994, 3, 15}, {1994, 4, 14}},
      {"this-cycle", {1994, 3, 14}, 15, "02-15-1994 TO 03-14-1994", {1994, 2, 15}, {1994, 3, 14}},
      {"this-cycle", {1994, 1, 10}, 15, "12-15-1993 TO 01-14-1994", {1993, 12, 15}, {1994, 1, 14}},
      {"last-cycle", {1994, 1, 10}, 15, "11-15-1993 TO 12-14-1993", {1993, 11, 15}, {1993, 12, 14}},
      {"last-cycle", {1994, 1, 20}, 15, "12-15-1993 TO 01-14-1994", {1993, 12, 15}, {1994, 1, 14}},
      {"1994-12", {2001, 1, 1}, 15, "12-15-1994 TO 01-14-1995", {1994, 12, 15}, {1995, 1, 14}},
      {"1994-02", {2001, 1, 1}, 28, "02-28-1994 TO 03-27-1994", {1994, 2, 28}, {1994, 3, 27}},
      {"1994-01", {2001, 1, 1}, 2, "01-02-1994 TO 02-01-1994", {1994, 1, 2}, {1994, 2, 1}},
      // A year of cycles: those that start in it.
      {"1994", {2001, 1, 1}, 15, "01-15-1994 TO 01-14-1995", {1994, 1, 15}, {1995, 1, 14}},
      {"this-year", {1994, 1, 10}, 15, "01-15-1994 TO 01-14-1995", {1994, 1, 15}, {1995, 1, 14}},
      {"last-year", {1994, 6, 1}, 15, "01-15-1993 TO 01-14-1994", {1993, 1, 15}, {1994, 1, 14}},
      // No date text goes past 9999-12-31.
      {"9999-12", {2001, 1, 1}, 15, "12-15-9999 TO 12-31-9999", {9999, 12, 15}, {9999, 12, 31}},
      {"this-cycle", {9999, 12, 31}, 15, "12-15-9999 TO 12-31-9999", {9999, 12, 15}, {9999, 12, 31}},
  };
  const ShellTexts texts;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " on " + DateDigits(c.today) + " from day " + std::to_string(c.cycleDay));
    const std::optional<PeriodWord> word = ReadPeriodWord(c.text);
    ASSERT_TRUE(word);
    const NamedPeriod period = PeriodDays(*word, c.today, c.cycleDay);
    EXPECT_EQ(period.first, c.first);
    EXPECT_EQ(period.last, c.last);
    const ReportRequest request =
        WithPeriod({.kind = ReportKind::ForumsForPeriod, .cycleDay = c.cycleDay}, period);
    EXPECT_EQ(PeriodLabel(request, texts.monthNames), c.label);
  }
}

}  // namespace
}  // namespace tollix
