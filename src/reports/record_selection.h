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

// Of a date of eight digits whose month is 01 to 12: whether its day is within that month. Days
// 01 to 28 are in every month; only the others take the calendar.
inline bool DayInMonth(const DayText& date) {
  const char tens = date[kMonthAt + 2], ones = date[kMonthAt + 3];
  if ((tens == '0' && ones != '0') || tens == '1' || (tens == '2' && ones <= '8')) return true;
  return CalendarDay(std::string_view(date.data(), date.size())).has_value();
}

// A date text that names a day of the calendar: eight digits, a month 01 to 12 and a day within it.
inline bool IsCalendarDate(const DayText& date) {
  if (!IsDigitDate(date)) return false;
  const int month = DigitPair(date, kMonthAt);
  return month >= 1 && month <= kMonthCount && DayInMonth(date);
}

// Two digits with a leading zero, "01" to "99", as the date texts hold months and days.
struct TwoDigits {
  char tens, ones;
  explicit TwoDigits(int value)
      : tens(static_cast<char>('0' + (value / 10) % 10)), ones(static_cast<char>('0' + value % 10)) {}
  bool At(const DayText& date, size_t at) const { return date[at] == tens && date[at + 1] == ones; }
};

}  // namespace selection

// The cycle (1-12) that a record belongs to when each month starts on day cycleDay (2-28): its
// date's month when its day is cycleDay or later, else the month before (January's December).
// 0, no cycle, for a date text that is no calendar day.
inline int CycleOf(const UsageRecord& record, int cycleDay) {
  using namespace selection;
  const DayText& date = record.dateText;
  if (!IsCalendarDate(date)) return 0;
  const int month = DigitPair(date, kMonthAt);
  if (DigitPair(date, kMonthAt + 2) >= cycleDay) return month;
  return month == 1 ? kMonthCount : month - 1;
}

// A key of the cycle of a record's date, cheaper than CycleOf, and one that changes only where
// the cycle may in dates in order. For a calendar day it is its month and day digits, less the
// cycle day, above the day's two bytes: the month's own digits from the cycle day on, and before
// it, for most months, the digits of the month before, whose cycle it is (for January and
// October it is a value of its own). Every other date has one key of its own. Dates of one key
// are of one cycle.
class CycleKey {
 public:
  static constexpr uint32_t kNoCycle = 0xFFFFFFFFu;

  explicit CycleKey(int cycleDay) : dayKey_(Digits(cycleDay)) {}
  uint32_t operator()(const UsageRecord& record) const {
    uint64_t word;
    std::memcpy(&word, record.dateText.data(), sizeof word);
    // The month and day digits: the last four bytes of the date, the first the higher.
    const auto monthDay = static_cast<uint32_t>(KeyWord(record.dateText));
    const bool cycled = DigitFlaws(word) == 0 && (monthDay >> 16) - kFirstMonth <= kLastMonth - kFirstMonth &&
                        selection::DayInMonth(record.dateText);
    return cycled ? (monthDay - dayKey_) >> 16 : kNoCycle;
  }
  // The key of the days of `month` from the cycle day on (later) or before it.
  uint32_t Of(int month, bool later) const { return ((Digits(month) << 16 | (later ? dayKey_ : 0)) - dayKey_) >> 16; }

  // Whether a record's key is `key`, by a test cheaper than the key: a key of a cycle follows the
  // month and day digits in their order, so that its dates are the calendar days whose month and
  // day digits lie in one span.
  class Same {
   public:
    bool operator()(const UsageRecord& record) const {
      uint64_t word;
      std::memcpy(&word, record.dateText.data(), sizeof word);
      const auto monthDay = static_cast<uint32_t>(KeyWord(record.dateText));
      const bool digits = DigitFlaws(word) == 0;
      if (none_) return !(digits && monthDay - kMonthsFrom <= kMonthsTo - kMonthsFrom && selection::DayInMonth(record.dateText));
      return digits && monthDay - from_ <= span_ && selection::DayInMonth(record.dateText);
    }

   private:
    friend class CycleKey;
    bool none_ = true;
    uint32_t from_ = 0, span_ = 0;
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
    return same;
  }

 private:
  static constexpr uint32_t kFirstMonth = 0x3031, kLastMonth = 0x3132;  // "01" and "12"
  // The month and day digits of the first and last days of those months, and every two digits
  // between.
  static constexpr uint32_t kMonthsFrom = kFirstMonth << 16, kMonthsTo = kLastMonth << 16 | 0xFFFF;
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
    const uint32_t k = key(record);
    return k == later || k == earlier;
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

// Calls visit with the predicate of the request's period: the records a forum report, or the
// record listing, takes. The period's open sides must be settled first (SettledRequest). A cycle
// that starts on day 1 is the calendar month, taken as the month report takes it.
template <typename Visit>
decltype(auto) WithSelection(const ReportRequest& request, Visit&& visit) {
  switch (request.kind) {
    case ReportKind::ForumsForMonth: return visit(TakeMonth(request.month));
    case ReportKind::ForumsForDay: return visit(TakeDay(request.month, request.day));
    case ReportKind::ForumsForPeriod: return visit(TakePeriod{request.from, request.to});
    case ReportKind::ForumsForCycle:
      if (request.cycleDay <= 1) return visit(TakeMonth(request.month));
      return visit(TakeCycle(request.month, request.cycleDay));
    case ReportKind::ForumsByYear:
    case ReportKind::MonthsForYear:
    case ReportKind::MonthsByCycle: break;
  }
  return visit(TakeEvery{});
}

}  // namespace tollix
