// Plan pricing: the period's sessions put in time order once, then one walk of them for each
// plan, with the plan's rates looked up by baud and by the span of days between their dates.
#include "tollix_report/plan_pricing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

#include "base/digit_words.h"
#include "reports/pricing.h"
#include "reports/record_selection.h"

namespace tollix {

namespace {

constexpr uint16_t kNoBaud = 0xFFFF;

// Months counted from year 0, so that cycles that start on one day of each month count as numbers.
int64_t MonthIndex(const CivilDate& date) { return int64_t{date.year} * 12 + (date.month - 1); }
CivilDate CycleStartOfIndex(int64_t index, int cycleDay) {
  const int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
  return {static_cast<int>(year), static_cast<int>(index - year * 12) + 1, cycleDay};
}

// The cycles of the span: how many, the index of the first, and each one's days when asked.
struct SpanCycles {
  int64_t count = 0;
  int64_t firstIndex = 0;
};
SpanCycles CyclesOf(const std::optional<DayPeriod>& span, int cycleDay) {
  if (!span) return {};
  const int64_t first = MonthIndex(CycleStart(span->first, cycleDay));
  const int64_t last = MonthIndex(CycleStart(span->last, cycleDay));
  return {last - first + 1, first};
}
std::vector<PlanCycle> BlankCycles(const SpanCycles& cycles, int cycleDay, int64_t feeCents) {
  std::vector<PlanCycle> list(static_cast<size_t>(cycles.count));
  for (size_t k = 0; k < list.size(); ++k) {
    list[k].first = CycleStartOfIndex(cycles.firstIndex + static_cast<int64_t>(k), cycleDay);
    list[k].last = CycleEnd(list[k].first, cycleDay);
    list[k].feeCents = feeCents;
  }
  return list;
}

// A line's figures from its cycles' (or its own) fees and cost.
void SettleCents(PlanLine& line) {
  line.cents = line.feeCents + CentsOf(line.cost);
  for (PlanCycle& cycle : line.byCycle) cycle.cents = cycle.feeCents + CentsOf(cycle.cost);
}

// How the plan bills a session's minutes (0 to 32767 tenths): rounded up to whole increments,
// at least the minimum. The quotient by the increment (at most 14400) is a product by its
// reciprocal: 2^32 / increment rounded up, times n, over 2^32, is n / increment exactly for every
// n with n x increment below 2^32, as all the sums of minutes and increment are.
struct Billing {
  uint32_t increment;
  uint32_t minimum;
  uint64_t reciprocal;
  explicit Billing(const Plan& plan)
      : increment(static_cast<uint32_t>(std::clamp<int64_t>(plan.incrementTenths, 1, 14400))),
        minimum(static_cast<uint32_t>(std::clamp<int64_t>(plan.minimumTenths, 0, 14400))),
        reciprocal(((uint64_t{1} << 32) + increment - 1) / increment) {}
  uint32_t operator()(uint32_t minutes) const {
    if (increment == 1) return std::max(minutes, minimum);
    const uint64_t increments = (uint64_t{minutes} + increment - 1) * reciprocal >> 32;
    return std::max(static_cast<uint32_t>(increments) * increment, minimum);
  }
};

// Ten-thousandths of a dollar for tenths of a minute at thousandths of a dollar an hour, half up.
uint64_t ChargedCost(uint64_t tenths, uint64_t thousandths) { return (tenths * thousandths + 30) / 60; }

// The plan's rate in thousandths of each baud of the sessions, in each span of days between the
// dates its rates start: span k begins on starts[k - 1] (span 0 on the earliest day).
class RateTable {
 public:
  RateTable(const Plan& plan, const std::vector<int16_t>& bauds) : baudCount_(bauds.size()) {
    for (const PlanRate& rate : plan.rates) {
      if (rate.from) starts_.push_back(static_cast<int32_t>(DayNumber(*rate.from)));
    }
    std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
    rates_.resize((starts_.size() + 1) * baudCount_);
    const std::vector<std::optional<uint64_t>> other = InForce(RatesOf(plan, true, 0));
    for (size_t b = 0; b < baudCount_; ++b) {
      const std::vector<std::optional<uint64_t>> own = InForce(RatesOf(plan, false, bauds[b]));
      for (size_t span = 0; span <= starts_.size(); ++span) {
        rates_[span * baudCount_ + b] = own[span] ? *own[span] : other[span].value_or(0);
      }
    }
  }
  // The span of the day, for days in ascending order from the span given.
  size_t SpanOf(int32_t day, size_t span) const {
    while (span < starts_.size() && day >= starts_[span]) ++span;
    return span;
  }
  // The day the span after this one starts; past every session's day for the last span.
  int64_t EndOf(size_t span) const { return span < starts_.size() ? starts_[span] : std::numeric_limits<int64_t>::max(); }
  // The span's rates, by the sessions' bauds.
  const uint64_t* Rates(size_t span) const { return rates_.data() + span * baudCount_; }

 private:
  static constexpr int64_t kEarliest = std::numeric_limits<int64_t>::min();
  struct Dated {
    int64_t start;  // kEarliest for a rate without from
    uint64_t thousandths;
  };

  // The rates of one baud, or of "other", in the order of their starts.
  static std::vector<Dated> RatesOf(const Plan& plan, bool other, int16_t baud) {
    std::vector<Dated> list;
    for (const PlanRate& rate : plan.rates) {
      if (rate.other != other || (!other && rate.baud != baud)) continue;
      list.push_back({rate.from ? DayNumber(*rate.from) : kEarliest,
                      static_cast<uint64_t>(std::max<int64_t>(rate.thousandths, 0))});
    }
    std::stable_sort(list.begin(), list.end(), [](const Dated& a, const Dated& b) { return a.start < b.start; });
    return list;
  }

  // For each span, the rate of the list with the latest start on or before the span's first day;
  // nothing before the first rate's start.
  std::vector<std::optional<uint64_t>> InForce(const std::vector<Dated>& list) const {
    std::vector<std::optional<uint64_t>> each(starts_.size() + 1);
    size_t next = 0;
    std::optional<uint64_t> current;
    for (size_t span = 0; span < each.size(); ++span) {
      const int64_t first = span == 0 ? kEarliest : starts_[span - 1];
      while (next < list.size() && list[next].start <= first) current = list[next++].thousandths;
      each[span] = current;
    }
    return each;
  }

  size_t baudCount_;
  std::vector<int32_t> starts_;
  std::vector<uint64_t> rates_;
};

// What a run of sessions of one cycle and one span of rates is billed and costs.
struct RunSums {
  uint64_t billed = 0;
  uint64_t cost = 0;
};
RunSums PriceRun(const PlanSession* at, const PlanSession* end, const uint64_t* rates, const uint8_t* free,
                 const Billing& bill, uint64_t& included) {
  RunSums sums;
  // While included time is left the sessions use it, in time order; a free forum's uses none.
  for (; at != end && included > 0; ++at) {
    if (free[at->forum]) continue;
    const uint64_t billed = bill(static_cast<uint32_t>(at->minutes));
    const uint64_t used = std::min(included, billed);
    included -= used;
    sums.billed += billed;
    sums.cost += ChargedCost(billed - used, rates[at->baud]);
  }
  for (; at != end; ++at) {
    const uint64_t billed = free[at->forum] ? 0 : bill(static_cast<uint32_t>(at->minutes));
    sums.billed += billed;
    sums.cost += ChargedCost(billed, rates[at->baud]);
  }
  return sums;
}

// Day numbers of date texts. The records of one forum come in date order, so the month of the
// last date read is kept: a date of that month is its first day's number and its own day. A
// month's figures are kept in its slot (1-12) too, for the next forum's dates of that month.
class DayNumbers {
 public:
  // DayNumber of the text's calendar day; nothing for a text of no calendar day.
  std::optional<int32_t> Of(const DayText& text) {
    const uint64_t word = KeyWord(text);  // the first byte the highest
    if (word >> 16 != last_.month) Keep(text, word >> 16);
    const auto tens = static_cast<int>((word >> 8) & 0xFF) - '0', ones = static_cast<int>(word & 0xFF) - '0';
    if (last_.days == 0 || tens < 0 || tens > 9 || ones < 0 || ones > 9) return std::nullopt;
    const int day = tens * 10 + ones;
    if (day < 1 || day > last_.days) return std::nullopt;
    return last_.start + day - 1;
  }
  // MonthIndex of the date Of last read as a calendar day.
  int64_t MonthOfLast() const { return last_.index; }

 private:
  struct Month {
    uint64_t month = ~uint64_t{0};  // the year's and month's six bytes; none yet
    int days = 0;                   // 0: no calendar month
    int32_t start = 0;              // DayNumber of its first day
    int64_t index = 0;              // MonthIndex
  };

  void Keep(const DayText& text, uint64_t month) {
    const int number = (text[4] - '0') * 10 + (text[5] - '0');
    Month* const slot = number >= 1 && number <= 12 ? &slots_[static_cast<size_t>(number)] : nullptr;
    if (slot != nullptr && slot->month == month) {
      last_ = *slot;
      return;
    }
    DayText first = text;
    first[6] = '0';
    first[7] = '1';
    const std::optional<CivilDate> date = CalendarDay(std::string_view(first.data(), first.size()));
    last_.month = month;
    last_.days = date ? DaysInMonth(date->year, date->month) : 0;
    last_.start = date ? static_cast<int32_t>(DayNumber(*date)) : 0;
    last_.index = date ? MonthIndex(*date) : 0;
    if (slot != nullptr) *slot = last_;
  }

  Month last_;
  std::array<Month, 13> slots_{};
};

// Sorts the numbers by their bits from `from` to `to` (not included), 11 at a time, counting
// each pass's into place; numbers equal in those bits keep their order. The counts of every pass
// are taken in one reading.
void RadixSort(std::vector<uint64_t>& keys, int from, int to) {
  constexpr int kDigitBits = 11;
  constexpr size_t kDigits = size_t{1} << kDigitBits;
  const auto passes = static_cast<size_t>((to - from + kDigitBits - 1) / kDigitBits);
  std::vector<uint32_t> counts(passes * kDigits);
  for (const uint64_t key : keys) {
    for (size_t p = 0; p < passes; ++p) ++counts[p * kDigits + ((key >> (from + kDigitBits * p)) & (kDigits - 1))];
  }
  std::vector<uint64_t> other(keys.size());
  for (size_t p = 0; p < passes; ++p) {
    uint32_t* const count = &counts[p * kDigits];
    uint32_t place = 0;
    for (size_t d = 0; d < kDigits; ++d) place += std::exchange(count[d], place);
    const int shift = from + kDigitBits * static_cast<int>(p);
    for (const uint64_t key : keys) other[count[(key >> shift) & (kDigits - 1)]++] = key;
    keys.swap(other);
  }
}

// The six digits of a time text as a number below 10^6, from its KeyWord; -1 when it holds
// anything else.
int64_t TimeDigits(uint64_t word) {
  uint64_t flaws = 0;
  const uint64_t value = DigitsValue(__builtin_bswap64(word), 6, flaws);  // its first byte the lowest
  return flaws == 0 ? static_cast<int64_t>(value) : -1;
}

// The places of the sessions (in store order) in time order: by day, then by time text, then by
// place. Where every time text is six digits, as the log reader makes them, the three are one
// number of at most 57 bits (the days of years 0 to 9999 need 22, the times 20, the places 15),
// sorted by counting its day and time bits: the places come in order and keep it. Any other time
// text is ordered by its bytes in a sort by comparing.
std::vector<uint32_t> TimeOrder(const std::vector<PlanSession>& sessions, const std::vector<uint64_t>& times) {
  constexpr int kPlaceBits = 15, kTimeBits = 20, kDayBits = 22;
  std::vector<uint32_t> order(sessions.size());
  if (sessions.empty()) return order;
  const auto [lowest, highest] = std::minmax_element(sessions.begin(), sessions.end(),
                                                     [](const PlanSession& a, const PlanSession& b) { return a.day < b.day; });
  const int64_t daySpan = int64_t{highest->day} - lowest->day;
  bool packed = sessions.size() <= (size_t{1} << kPlaceBits) && daySpan < (int64_t{1} << kDayBits);
  std::vector<uint64_t> keys;
  if (packed) {
    keys.resize(sessions.size());
    for (size_t i = 0; i < sessions.size() && packed; ++i) {
      const int64_t time = TimeDigits(times[i]);
      packed = time >= 0;
      keys[i] = (static_cast<uint64_t>(sessions[i].day - lowest->day) << (kTimeBits + kPlaceBits)) |
                (static_cast<uint64_t>(time) << kPlaceBits) | i;
    }
  }
  if (packed) {
    int bits = kPlaceBits + kTimeBits;
    while (bits < 64 && (static_cast<uint64_t>(daySpan) >> (bits - kPlaceBits - kTimeBits)) != 0) ++bits;
    RadixSort(keys, kPlaceBits, bits);
    for (size_t i = 0; i < keys.size(); ++i) order[i] = static_cast<uint32_t>(keys[i] & ((uint64_t{1} << kPlaceBits) - 1));
    return order;
  }
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return std::tie(sessions[a].day, times[a], a) < std::tie(sessions[b].day, times[b], b);
  });
  return order;
}

}  // namespace

DayText DayTextOf(const CivilDate& date) {
  const std::string digits = DateDigits(date);
  DayText text;
  std::copy(digits.begin(), digits.end(), text.begin());
  return text;
}

PlanSessions SessionsOf(RecordView records, const std::optional<DayPeriod>& period) {
  PlanSessions made;
  made.period = period;
  const size_t held = records.size();
  // For the records of no calendar day: whether their date text of eight digits lies between the
  // period's days, where the period would have taken it were it a day.
  const DayText periodFrom = period ? DayTextOf(period->first) : DayText{};
  const DayText periodTo = period ? DayTextOf(period->last) : DayText{};
  const auto periodTexts = [&](const UsageRecord& record) {
    const DayText& date = record.dateText;
    return selection::IsDigitDate(date) && !(date < periodFrom) && !(periodTo < date);
  };

  std::vector<PlanSession> taken;  // in store order
  std::vector<uint64_t> times;     // each one's time text as a number (KeyWord)
  taken.reserve(held);
  times.reserve(held);
  std::vector<uint16_t> baudIds(65536, kNoBaud);
  uint64_t lastName = 0;
  DayNumbers dayNumbers;
  const int64_t firstDay = period ? DayNumber(period->first) : 0, lastDay = period ? DayNumber(period->last) : 0;
  for (const UsageRecord& record : records) {
    const std::optional<int32_t> day = dayNumbers.Of(record.dateText);
    if (!day) {
      if (!period || periodTexts(record)) ++made.recordsOfNoDay;
      continue;
    }
    if (period && (*day < firstDay || *day > lastDay)) continue;
    // One name for each run of equal names, which the sort by forum makes one run a forum.
    if (made.forumNames.empty() || NameWord(record) != lastName) {
      made.forumNames.push_back(record.forumName);
      lastName = NameWord(record);
    }
    uint16_t& baud = baudIds[static_cast<uint16_t>(record.baud.Get())];
    if (baud == kNoBaud) {
      baud = static_cast<uint16_t>(made.bauds.size());
      made.bauds.push_back(record.baud.Get());
    }
    taken.push_back({*day, static_cast<uint16_t>(made.forumNames.size() - 1), baud,
                     std::max<int32_t>(record.minutes.Get(), 0)});
    times.push_back(KeyWord(record.timeText));
  }
  const std::vector<uint32_t> order = TimeOrder(taken, times);
  made.sessions.reserve(taken.size());
  for (const uint32_t at : order) made.sessions.push_back(taken[at]);

  if (period) {
    made.span = period;
  } else if (!made.sessions.empty()) {
    made.span = DayPeriod{DateOfDayNumber(made.sessions.front().day), DateOfDayNumber(made.sessions.back().day)};
  }
  return made;
}

PlanLine PricePlan(const PlanSessions& sessions, const Plan& plan, bool byCycle) {
  PlanLine line;
  line.name = plan.name;
  const SpanCycles cycles = CyclesOf(sessions.span, plan.cycleDay);
  line.cycles = cycles.count;
  line.feeCents = cycles.count * plan.feeCents;
  if (byCycle) line.byCycle = BlankCycles(cycles, plan.cycleDay, plan.feeCents);

  std::vector<uint8_t> free(sessions.forumNames.size(), 0);
  for (size_t f = 0; f < free.size(); ++f) {
    const Name8& name = sessions.forumNames[f];
    free[f] = std::find(plan.freeForums.begin(), plan.freeForums.end(), name) != plan.freeForums.end();
  }
  const RateTable rates(plan, sessions.bauds);
  const Billing bill(plan);

  // A cycle at a time, cut where a rate starts: each run prices its sessions at one span's rates.
  const PlanSession* const first = sessions.sessions.data();
  const PlanSession* const end = first + sessions.sessions.size();
  size_t span = 0;
  for (const PlanSession* at = first; at != end;) {
    const CivilDate start = CycleStart(DateOfDayNumber(at->day), plan.cycleDay);
    const int64_t cycle = MonthIndex(start) - cycles.firstIndex;
    const int64_t nextCycleDay = DayNumber(NextCycleStart(start, plan.cycleDay));
    const PlanSession* const cycleEnd =
        std::partition_point(at, end, [&](const PlanSession& s) { return s.day < nextCycleDay; });
    uint64_t included = static_cast<uint64_t>(std::max<int64_t>(plan.includedTenths, 0));
    while (at != cycleEnd) {
      span = rates.SpanOf(at->day, span);
      const int64_t spanEnd = rates.EndOf(span);
      const PlanSession* const runEnd =
          std::partition_point(at, cycleEnd, [&](const PlanSession& s) { return s.day < spanEnd; });
      const RunSums sums = PriceRun(at, runEnd, rates.Rates(span), free.data(), bill, included);
      line.billedTenths += static_cast<int64_t>(sums.billed);
      line.cost += static_cast<int64_t>(sums.cost);
      if (byCycle && cycle >= 0 && cycle < cycles.count) {
        PlanCycle& figures = line.byCycle[static_cast<size_t>(cycle)];
        figures.billedTenths += static_cast<int64_t>(sums.billed);
        figures.cost += static_cast<int64_t>(sums.cost);
      }
      at = runEnd;
    }
  }
  SettleCents(line);
  return line;
}

PlanLine PriceSetupLine(RecordView records, const SetupState& setup, const PlanSessions& sessions, bool byCycle) {
  constexpr int kCalendarMonth = 1;
  PlanLine line;
  line.name = kSetupPlanName;
  const SpanCycles cycles = CyclesOf(sessions.span, kCalendarMonth);
  line.cycles = cycles.count;
  if (byCycle) line.byCycle = BlankCycles(cycles, kCalendarMonth, 0);

  // The records priced in runs of one forum (and one month, for the cycles), as the reports price
  // them; each run's minutes and cost are what it adds to the totals line.
  ReportLines sums;
  ClearReportLines(sums);
  UsageRun run;
  ForumPrices prices;
  uint64_t runName = 0;
  int64_t runCycle = -1;
  const auto endRun = [&] {
    const ReportLine before = sums[0];
    run.AddTo(sums, 0, prices);
    if (byCycle && runCycle >= 0 && runCycle < cycles.count) {
      PlanCycle& cycle = line.byCycle[static_cast<size_t>(runCycle)];
      cycle.billedTenths += sums[0].totalMinutes - before.totalMinutes;
      cycle.cost += sums[0].totalCost - before.totalCost;
    }
  };
  const std::optional<DayPeriod>& period = sessions.period;
  const int64_t firstDay = period ? DayNumber(period->first) : 0, lastDay = period ? DayNumber(period->last) : 0;
  DayNumbers dayNumbers;
  // The pricing reads a record's baud and minutes, and leaves negative minutes as 0: it gets
  // them in a record of its own, so that the store stays as it is.
  UsageRecord priced{};
  for (const UsageRecord& record : records) {
    const std::optional<int32_t> day = dayNumbers.Of(record.dateText);
    if (!day || (period && (*day < firstDay || *day > lastDay))) continue;
    const int64_t cycle = byCycle ? dayNumbers.MonthOfLast() - cycles.firstIndex : 0;
    if (runCycle < 0 || NameWord(record) != runName || cycle != runCycle) {
      endRun();
      if (NameWord(record) != runName || runCycle < 0) prices = PricesForForum(setup, record.forumName);
      runName = NameWord(record);
      runCycle = cycle;
    }
    priced.baud = record.baud;
    priced.minutes = record.minutes;
    run.Add(priced, prices.baud1);
  }
  endRun();
  line.billedTenths = sums[0].totalMinutes;
  line.cost = sums[0].totalCost;
  SettleCents(line);
  return line;
}

void RankPlanLines(std::vector<PlanLine>& lines) {
  std::stable_sort(lines.begin(), lines.end(),
                   [](const PlanLine& a, const PlanLine& b) { return std::tie(a.cents, a.name) < std::tie(b.cents, b.name); });
  for (PlanLine& line : lines) line.differenceCents = line.cents - lines.front().cents;
}

PlanComparison ComparePlans(RecordView records, const SetupState& setup, const std::vector<Plan>& plans,
                            const std::optional<DayPeriod>& period, bool byCycle) {
  const PlanSessions sessions = SessionsOf(records, period);
  PlanComparison comparison;
  comparison.recordsOfNoDay = sessions.recordsOfNoDay;
  comparison.lines.reserve(plans.size() + 1);
  comparison.lines.push_back(PriceSetupLine(records, setup, sessions, byCycle));
  for (const Plan& plan : plans) comparison.lines.push_back(PricePlan(sessions, plan, byCycle));
  RankPlanLines(comparison.lines);
  return comparison;
}

}  // namespace tollix
