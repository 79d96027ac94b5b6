// Reading a period word and counting its days.
#include "tollix_report/period_words.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/names.h"

namespace tollix {

namespace {

// Turns a typed period into its first and last days in two steps. ReadPeriodWord checks the text
// alone and needs no date of today. PeriodDays then takes today and the cycle day, replaces a word
// by a date, and stretches that date to a year, a month or a day by its form. Words and typed
// dates share this last step, so both follow the same cycle rules. WithPeriod writes the result
// into a report request.
struct WordName {
  std::string_view text;
  RelativeWord word;
  PeriodForm form;  // of the period it stands for
};
// The cycle words carry the Month form, so PeriodDays finds their last day in its month branch.
constexpr WordName kWords[] = {
    {"today", RelativeWord::Today, PeriodForm::Day},
    {"yesterday", RelativeWord::Yesterday, PeriodForm::Day},
    {"this-month", RelativeWord::ThisMonth, PeriodForm::Month},
    {"last-month", RelativeWord::LastMonth, PeriodForm::Month},
    {"this-year", RelativeWord::ThisYear, PeriodForm::Year},
    {"last-year", RelativeWord::LastYear, PeriodForm::Year},
    {"this-cycle", RelativeWord::ThisCycle, PeriodForm::Month},
    {"last-cycle", RelativeWord::LastCycle, PeriodForm::Month},
};

constexpr int kMonthsAYear = 12;
constexpr CivilDate kFirstDay{0, 1, 1};  // the first and last days a date text holds
constexpr CivilDate kLastDay{9999, 12, 31};

// The digits as a number, or -1 when they are not all digits.
int DigitsNumber(std::string_view text) {
  // Callers pass at most four characters, so the value cannot overflow.
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? -1 : value;
}

// The day becomes 1 whatever it was, 1994-01-15 giving 1993-12-01; PeriodDays puts the cycle's day
// back.
CivilDate MonthBefore(const CivilDate& date) {
  return date.month == 1 ? CivilDate{date.year - 1, kMonthsAYear, 1} : CivilDate{date.year, date.month - 1, 1};
}

}  // namespace

std::optional<PeriodWord> ReadPeriodWord(std::string_view text) {
  for (const WordName& name : kWords) {
    if (SameNameIgnoringCase(text, name.text)) return PeriodWord{.form = name.form, .date = {}, .word = name.word};
  }
  const int year = DigitsNumber(text.substr(0, 4));
  if (text.size() == 4 && year >= 0) return PeriodWord{.form = PeriodForm::Year, .date = {year, 1, 1}, .word = {}};
  // The length is settled before text[4] is read, as shorter texts get this far.
  if (year < 0 || (text.size() != 7 && text.size() != 10) || text[4] != '-') return std::nullopt;
  const int month = DigitsNumber(text.substr(5, 2));
  if (month < 1 || month > kMonthsAYear) return std::nullopt;
  if (text.size() == 7) return PeriodWord{.form = PeriodForm::Month, .date = {year, month, 1}, .word = {}};
  if (text[7] != '-') return std::nullopt;
  const int day = DigitsNumber(text.substr(8, 2));
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  return PeriodWord{.form = PeriodForm::Day, .date = {year, month, day}, .word = {}};
}

bool NamesOneDay(const PeriodWord& period) { return period.form == PeriodForm::Day; }

// Goes by the word typed: "1994-03" gives false even when today lies in March 1994.
bool NamesCalendarMonthOfToday(const PeriodWord& period) {
  return period.word == RelativeWord::ThisMonth || period.word == RelativeWord::LastMonth;
}

NamedPeriod PeriodDays(const PeriodWord& period, const CivilDate& today, int cycleDay) {
  const bool cycles = cycleDay > 1;
  CivilDate date = period.date;
  if (period.word) {
    const CivilDate thisCycle = cycles ? CycleStart(today, cycleDay) : CivilDate{today.year, today.month, 1};
    switch (*period.word) {
      case RelativeWord::Today: date = today; break;
      case RelativeWord::Yesterday: date = AddDays(today, -1); break;
      case RelativeWord::ThisMonth: date = {today.year, today.month, 1}; break;
      case RelativeWord::LastMonth: date = MonthBefore({today.year, today.month, 1}); break;
      case RelativeWord::ThisYear: date = {today.year, 1, 1}; break;
      case RelativeWord::LastYear: date = {today.year - 1, 1, 1}; break;
      case RelativeWord::ThisCycle: date = thisCycle; break;
      // With cycle day 15 and today 1994-03-10, thisCycle is 1994-02-15, this gives 1994-01-01,
      // and the month branch makes it 1994-01-15 to 1994-02-14.
      case RelativeWord::LastCycle: date = MonthBefore(thisCycle); break;
    }
  }
  NamedPeriod named{.first = date, .last = date, .form = period.form};
  switch (period.form) {
    case PeriodForm::Year:
      named.first = {date.year, 1, cycles ? cycleDay : 1};
      // The last cycle is the one that starts in December: with cycle day 15, 1994 runs from
      // 1994-01-15 to 1995-01-14.
      named.last = cycles ? CycleEnd({date.year, kMonthsAYear, cycleDay}, cycleDay) : CivilDate{date.year, kMonthsAYear, 31};
      break;
    case PeriodForm::Month:
      named.first = {date.year, date.month, cycles ? cycleDay : 1};
      named.last = cycles ? CycleEnd(named.first, cycleDay) : CivilDate{date.year, date.month, DaysInMonth(date.year, date.month)};
      break;
    case PeriodForm::Day:
    case PeriodForm::Days: break;
  }
  // Billing cycles are named by their days.
  if (cycles && period.form != PeriodForm::Day) named.form = PeriodForm::Days;
  // The first day is clamped before it serves as the lower bound for the last day; this keeps the
  // bounds of the second clamp in order and the last day from falling before the first.
  named.first = std::clamp(named.first, kFirstDay, kLastDay);
  named.last = std::clamp(named.last, named.first, kLastDay);
  return named;
}

ReportRequest WithPeriod(ReportRequest request, const NamedPeriod& period) {
  const std::string first = DateDigits(period.first), last = DateDigits(period.last);
  // Copies as many bytes as the request's field holds, so the date text must be at least that
  // long.
  std::memcpy(request.from.data(), first.data(), request.from.size());
  std::memcpy(request.to.data(), last.data(), request.to.size());
  request.form = period.form;
  return request;
}

CivilDate LocalDate(SystemInfo& system) {
  const CalendarDate today = system.Today();
  return {today.year, today.month, today.day};
}

}  // namespace tollix
