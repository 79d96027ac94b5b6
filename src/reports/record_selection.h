// Which usage records a report's period takes: the one rule that the builders and the record
// listing share, a small predicate for each kind of period.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/calendar.h"
#include "base/digit_words.h"
#include "model/ingest_state.h"
#include "model/report.h"
#include "model/usage_record.h"

namespace tollix {

namespace selection {

constexpr size_t kMonthAt = 4;  // the month is characters 5 and 6 of the date text, the day 7 and 8
constexpr int kMonthCount = 12;

// Eight digits, tested all at once: the cycle builders ask it of every record.
inline bool IsDigitDate(const DayText& date) {
  uint64_t word;
  std::memcpy(&word, date.data(), sizeof word);
  return DigitFlaws(word) == 0;
}
inline int DigitPair(const DayText& date, size_t at) { return (date[at] - '0') * 10 + (date[at + 1] - '0'); }

// The month digits of a date, "01" and "12", and its day digits "01" and "28", as two bytes of
// one number, the first the higher (as KeyWord gives them): between two such numbers lie only
// those digits' pairs.
inline constexpr uint32_t kFirstMonthDigits = 0x3031, kLastMonthDigits = 0x3132;
inline constexpr uint32_t kFirstDayDigits = 0x3031, kTwentyEighthDigits = 0x3238;

// The calendar's answer for a day that not every month has (00, and 29 on), out of line so that
// the loops that ask DayInMonth stay small.
[[gnu::noinline]] inline bool LateDayInMonth(const DayText& date) {
  const int day = DigitPair(date, kMonthAt + 2);
  return day >= 1 && day <= DaysInMonth(DigitPair(date, 0) * 100 + DigitPair(date, 2), DigitPair(date, kMonthAt));
}

// Of a date of eight digits whose month is 01 to 12, with its month and day digits as KeyWord
// gives them: whether its day is within that month. Days 01 to 28 are in every month, in one
// compare; only the others take the calendar.
inline bool DayInMonth(const DayText& date, uint32_t monthDay) {
  return (monthDay & 0xFFFF) - kFirstDayDigits <= kTwentyEighthDigits - kFirstDayDigits || LateDayInMonth(date);
}

// A date text that names a day of the calendar: eight digits, a month 01 to 12 and a day within it.
inline bool IsCalendarDate(const DayText& date) {
  if (!IsDigitDate(date)) return false;
  const auto monthDay = static_cast<uint32_t>(KeyWord(date));
  return (monthDay >> 16) - kFirstMonthDigits <= kLastMonthDigits - kFirstMonthDigits && DayInMonth(date, monthDay);
}

// Two digits with a leading zero, "01" to "99", as the date texts hold months and days.
struct TwoDigits {
  char tens, ones;
  explicit TwoDigits(int value)
      : tens(static_cast<char>('0' + (value / 10) % 10)), ones(static_cast<char>('0' + value % 10)) {}
  bool At(const DayText& date, size_t at) const { return date[at] == tens && date[at + 1] == ones; }
};

}  // namespace selection

// A key of the cycle of a record's date, cheaper than finding the cycle's month, and one that
// changes only where the cycle may in dates in order. For a calendar day it is its month and day digits, less the
// cycle day, above the day's two bytes: the month's own digits from the cycle day on, and before
// it, for most months, the digits of the month before, whose cycle it is (for January and
// October it is a value of its own). Every other date has one key of its own. Dates of one key
// are of one cycle.
class CycleKey {
 public:
  static constexpr uint32_t kNoCycle = 0xFFFFFFFFu;

  explicit CycleKey(int cycleDay) : dayKey_(Digits(cycleDay)) {}
  uint32_t operator()(const UsageRecord& record) const {
    const uint32_t key = DigitKey(record);
    return key != kNoCycle && selection::DayInMonth(record.dateText, MonthDay(record)) ? key : kNoCycle;
  }
  // The key of a date of eight digits with a month from 01 to 12, whatever its day: the key of
  // its cycle when the date is a calendar day. For a caller that tests the day only where the
  // key is of interest.
  uint32_t DigitKey(const UsageRecord& record) const {
    uint64_t word;
    std::memcpy(&word, record.dateText.data(), sizeof word);
    const uint32_t monthDay = MonthDay(record);
    const bool cycled = DigitFlaws(word) == 0 && (monthDay >> 16) - kFirstMonth <= kLastMonth - kFirstMonth;
    return cycled ? (monthDay - dayKey_) >> 16 : kNoCycle;
  }
  // The month and day digits: the last four bytes of the date, the first the higher.
  static uint32_t MonthDay(const UsageRecord& record) { return static_cast<uint32_t>(KeyWord(record.dateText)); }
  // The key of the days of `month` from the cycle day on (later) or before it.
  uint32_t Of(int month, bool later) const { return ((Digits(month) << 16 | (later ? dayKey_ : 0)) - dayKey_) >> 16; }

  // Whether a record's key is `key`, by a test cheaper than the key: a key of a cycle follows the
  // month and day digits in their order, so that its dates are the calendar days whose month and
  // day digits lie in one span. Its later days are of the span's first month, so a day from 01
  // to that month's last (the 28th for February) is one without asking the calendar. Of a key of
  // a cycle, it may also ask for the date's year (its four bytes as a word's low half).
  class Same {
   public:
    bool operator()(const UsageRecord& record) const {
      using namespace selection;
      uint64_t word;
      std::memcpy(&word, record.dateText.data(), sizeof word);
      const uint32_t monthDay = MonthDay(record);
      const bool digits = DigitFlaws(word) == 0;
      if (none_) return !(digits && monthDay - kMonthsFrom <= kMonthsTo - kMonthsFrom && DayInMonth(record.dateText, monthDay));
      if (!digits || monthDay - from_ > span_ || (word & yearMask_) != year_) return false;
      if ((monthDay & 0xFFFF) - kFirstDayDigits <= lastDay_ - kFirstDayDigits) [[likely]] return true;
      return DayInMonth(record.dateText, monthDay);
    }

   private:
    friend class CycleKey;
    bool none_ = true;
    uint32_t from_ = 0, span_ = 0;
    uint64_t yearMask_ = 0, year_ = 0;
    uint32_t lastDay_ = selection::kTwentyEighthDigits;  // the digits of the first month's last day in every year
  };
  Same SameAs(uint32_t key) const {
    Same same;
    if (key == kNoCycle) return same;
    // The month and day digits whose key is `key`, within the months 01 to 12.
    const uint32_t from = std::max((key << 16) + dayKey_, kMonthsFrom);
    const uint32_t to = std::min((key << 16) + dayKey_ + 0xFFFF, kMonthsTo);
    same.none_ = false;
    same.from_ = from;
    same.span_ = to - from;
    // A key of its own (early January, early October) holds days before the cycle day alone.
    const int firstMonth = static_cast<int>(((from >> 24) - '0') * 10 + ((from >> 16 & 0xFF) - '0'));
    same.lastDay_ = Digits(std::max(kEveryMonthsDays, DaysInMonth(kNoLeapYear, firstMonth)));
    return same;
  }
  Same SameAs(uint32_t key, uint32_t yearBytes) const {
    Same same = SameAs(key);
    if (key != kNoCycle) {
      same.yearMask_ = 0xFFFFFFFFu;
      same.year_ = yearBytes;
    }
    return same;
  }

 private:
  static constexpr uint32_t kFirstMonth = selection::kFirstMonthDigits, kLastMonth = selection::kLastMonthDigits;
  // The month and day digits of the first and last days of those months, and every two digits
  // between.
  static constexpr uint32_t kMonthsFrom = kFirstMonth << 16, kMonthsTo = kLastMonth << 16 | 0xFFFF;
  static constexpr int kNoLeapYear = 2001;  // February's last day in every year is its 28th
  static constexpr int kEveryMonthsDays = 28;
  // Two digits' bytes as one number, the first the higher: they compare as the numbers do.
  static uint32_t Digits(int value) {
    return (static_cast<uint32_t>('0' + value / 10 % 10) << 8) | static_cast<uint32_t>('0' + value % 10);
  }
  uint32_t dayKey_;
};

// Cycle `month`: the days of the month from the cycle day on, and the next month's before it
// (January's for December's), of calendar days.
struct TakeCycle {
  TakeCycle(int month, int cycleDay)
      : key(cycleDay), later(key.Of(month, true)), earlier(key.Of(month % selection::kMonthCount + 1, false)) {}
  bool operator()(const UsageRecord& record) const {
    const uint32_t k = key.DigitKey(record);
    return (k == later || k == earlier) && selection::DayInMonth(record.dateText, CycleKey::MonthDay(record));
  }
  CycleKey key;
  uint32_t later, earlier;
};

struct TakeEvery {
  bool operator()(const UsageRecord&) const { return true; }
};

// Characters 5 and 6 of the date text are the month's two digits; the year is never compared.
struct TakeMonth {
  explicit TakeMonth(int month) : key(month) {}
  bool operator()(const UsageRecord& record) const { return key.At(record.dateText, selection::kMonthAt); }
  selection::TwoDigits key;
};

// Characters 5 to 8 are the month's and the day's digits.
struct TakeDay {
  TakeDay(int month, int day) : monthKey(month), dayKey(day) {}
  bool operator()(const UsageRecord& record) const {
    return monthKey.At(record.dateText, selection::kMonthAt) && dayKey.At(record.dateText, selection::kMonthAt + 2);
  }
  selection::TwoDigits monthKey, dayKey;
};

// A calendar day from one day to another, both included.
struct TakePeriod {
  bool operator()(const UsageRecord& record) const {
    const DayText& date = record.dateText;
    return !(date < from) && !(to < date) && selection::IsCalendarDate(date);
  }
  DayText from, to;
};

// Calls visit with the predicate of the request's period: the records a report, or the record
// listing, takes. The period's open sides must be settled first (SettledRequest); the months of
// the years over every record keep both open. A cycle that starts on day 1 is the calendar month,
// taken as the month report takes it.
template <typename Visit>
decltype(auto) WithSelection(const ReportRequest& request, Visit&& visit) {
  if (TakesPeriod(request)) return visit(TakePeriod{request.from, request.to});
  switch (request.kind) {
    case ReportKind::ForumsForMonth: return visit(TakeMonth(request.month));
    case ReportKind::ForumsForDay: return visit(TakeDay(request.month, request.day));
    case ReportKind::ForumsForCycle:
      if (request.cycleDay <= 1) return visit(TakeMonth(request.month));
      return visit(TakeCycle(request.month, request.cycleDay));
    case ReportKind::ForumsByYear:
    case ReportKind::MonthsForYear:
    case ReportKind::ForumsForPeriod:
    case ReportKind::MonthsOfYears:
    case ReportKind::Years: break;
  }
  return visit(TakeEvery{});
}

}  // namespace tollix
