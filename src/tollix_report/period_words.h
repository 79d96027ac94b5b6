// The periods that tollix-report takes as one word: a year, a year's month, one day, or a word
// counted from today. Read from the command line first, and made days once today is known, so
// that every command that takes a period (the reports, the record listing, and any later one)
// reads it the same way.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/calendar.h"
#include "model/report.h"
#include "platform/system.h"

namespace tollix {

enum class RelativeWord : uint8_t { Today, Yesterday, ThisMonth, LastMonth, ThisYear, LastYear, ThisCycle, LastCycle };

// A period as typed: "1994", "1994-03", "1994-03-15", or a word ("last-month", in any case).
struct PeriodWord {
  PeriodForm form = PeriodForm::Year;  // of the date, or for a word the form it stands for
  CivilDate date;                      // the year, the year and month, or the day; unused for a word
  std::optional<RelativeWord> word;
};

// The text as a period, or none when it is not one (a month's name, a day's number, 1994-13).
// A year is four digits, 0000 to 9999.
std::optional<PeriodWord> ReadPeriodWord(std::string_view text);

// One day: a YYYY-MM-DD, today or yesterday.
bool NamesOneDay(const PeriodWord& period);
// The calendar month of today or the one before it: this-month or last-month, which a billing
// cycle that starts on another day than the 1st is not.
bool NamesCalendarMonthOfToday(const PeriodWord& period);

// A period's first and last days, both included, and the form its label takes.
struct NamedPeriod {
  CivilDate first;
  CivilDate last;
  PeriodForm form = PeriodForm::Days;
};

// The days of the period, a word counted from today. Without billing cycles (cycleDay 0 or 1): a
// year, a calendar month or a day, this-cycle and last-cycle being this month and the last. With
// a cycleDay of 2 to 28: a month is the billing cycle that starts on that day of it, a year the
// cycles that start in it, this-cycle the cycle that holds today and last-cycle the one before;
// their label gives their days. A last day after 9999-12-31 is cut there, as no date text goes
// past it.
NamedPeriod PeriodDays(const PeriodWord& period, const CivilDate& today, int cycleDay);

// The request with the period set: its days as date texts, and the form of its label.
ReportRequest WithPeriod(ReportRequest request, const NamedPeriod& period);

// The system's date, which the words count from unless --today names another.
CivilDate LocalDate(SystemInfo& system);

}  // namespace tollix
