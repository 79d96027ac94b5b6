// Plan pricing: the period's sessions put in time order once, by counting, then one walk of them
// for each plan (and for the setup), with the plan's rates looked up by baud and by the span of
// days between their dates.
#include "tollix_report/plan_pricing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <limits>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "base/digit_words.h"
#include "platform/pages.h"
#include "reports/pricing.h"
#include "reports/record_selection.h"

namespace tollix {

namespace {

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
// n with n x increment below 2^32, as all the sums of minutes and increment are. Where the
// sessions are many beside their most minutes, what each count of minutes is billed is a table
// of its own instead, made once for the plan (billed minutes are at most 47,166: a 16-bit entry).
enum class BillingWay { Tenths, Table, Quotient };
struct Billing {
  uint32_t increment;
  uint32_t minimum;
  uint64_t reciprocal;
  BillingWay way = BillingWay::Tenths;
  std::vector<uint16_t> table;
  Billing(const Plan& plan, const PlanSessions& sessions)
      : increment(static_cast<uint32_t>(std::clamp<int64_t>(plan.incrementTenths, 1, 14400))),
        minimum(static_cast<uint32_t>(std::clamp<int64_t>(plan.minimumTenths, 0, 14400))),
        reciprocal(((uint64_t{1} << 32) + increment - 1) / increment) {
    way = increment == 1 ? BillingWay::Tenths : BillingWay::Quotient;
    if (size_t{sessions.mostMinutes} >= sessions.sessions.size()) return;
    table.resize(size_t{sessions.mostMinutes} + 1);
    for (uint32_t minutes = 0; minutes < table.size(); ++minutes) table[minutes] = static_cast<uint16_t>(Quotient(minutes));
    way = BillingWay::Table;
  }
  uint32_t Quotient(uint32_t minutes) const {
    if (increment == 1) return std::max(minutes, minimum);
    const uint64_t increments = (uint64_t{minutes} + increment - 1) * reciprocal >> 32;
    return std::max(static_cast<uint32_t>(increments) * increment, minimum);
  }
  template <BillingWay kWay>
  uint32_t Of(uint32_t minutes) const {
    if constexpr (kWay == BillingWay::Tenths) return std::max(minutes, minimum);
    if constexpr (kWay == BillingWay::Table) return table.data()[minutes];
    return Quotient(minutes);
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

// The sessions of one cycle and one span of rates: places [first, last) of the sessions.
struct Run {
  const PlanSession* first;
  const PlanSession* last;
};

// What a run is billed and costs.
struct RunSums {
  uint64_t billed = 0;
  uint64_t cost = 0;
};

// The run priced at the span's rates (by the sessions' bauds), each session billed as the plan
// bills it unless its forum is free (billable 0 for a free forum, all ones else), the included
// time left in the cycle used first. Made for plans with free forums among the sessions' and
// for those without, and for each way of billing.
template <bool kAnyFree, BillingWay kWay>
RunSums PriceRun(Run run, const uint64_t* rates, const uint32_t* billable, const Billing& bill, uint64_t& included) {
  const auto billed = [&](const PlanSession& session) -> uint64_t {
    const uint32_t minutes = bill.Of<kWay>(session.minutes);
    return kAnyFree ? minutes & billable[session.forum] : minutes;
  };
  RunSums sums;
  const PlanSession* at = run.first;
  // While included time is left the sessions use it, in time order; a free forum's uses none.
  for (; at != run.last && included > 0; ++at) {
    const uint64_t billedTenths = billed(*at);
    const uint64_t used = std::min(included, billedTenths);
    included -= used;
    sums.billed += billedTenths;
    sums.cost += ChargedCost(billedTenths - used, rates[at->baud]);
  }
  for (; at != run.last; ++at) {
    const uint64_t billedTenths = billed(*at);
    sums.billed += billedTenths;
    sums.cost += ChargedCost(billedTenths, rates[at->baud]);
  }
  return sums;
}

using RunPricer = RunSums (*)(Run, const uint64_t*, const uint32_t*, const Billing&, uint64_t&);
template <bool kAnyFree>
RunPricer PricerFor(BillingWay way) {
  switch (way) {
    case BillingWay::Tenths: return PriceRun<kAnyFree, BillingWay::Tenths>;
    case BillingWay::Table: return PriceRun<kAnyFree, BillingWay::Table>;
    case BillingWay::Quotient: break;
  }
  return PriceRun<kAnyFree, BillingWay::Quotient>;
}

// The runs of the sessions of days [from, to) of the days list.
Run RunOfDays(const PlanSessions& sessions, size_t from, size_t to) {
  const PlanSession* const base = sessions.sessions.data();
  const auto placeOf = [&](size_t day) { return day < sessions.days.size() ? sessions.days[day].first : sessions.sessions.size(); };
  return {base + placeOf(from), base + placeOf(to)};
}

// The first of the days list from `from` on whose day is `limit` or later.
size_t FirstDayFrom(const std::vector<PlanDay>& days, size_t from, int64_t limit) {
  return static_cast<size_t>(std::partition_point(days.begin() + static_cast<ptrdiff_t>(from), days.end(),
                                                  [&](const PlanDay& d) { return d.day < limit; }) -
                             days.begin());
}

// Each cycle of the sessions' days, in order: its index from the span's first cycle and its days
// [from, to) of the days list.
template <typename Visit>
void ForEachCycle(const PlanSessions& sessions, int cycleDay, int64_t firstIndex, Visit visit) {
  const std::vector<PlanDay>& days = sessions.days;
  for (size_t from = 0; from < days.size();) {
    const CivilDate start = CycleStart(DateOfDayNumber(days[from].day), cycleDay);
    const size_t to = FirstDayFrom(days, from, DayNumber(NextCycleStart(start, cycleDay)));
    visit(MonthIndex(start) - firstIndex, from, to);
    from = to;
  }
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

 private:
  struct Month {
    uint64_t month = ~uint64_t{0};  // the year's and month's six bytes; none yet
    int days = 0;                   // 0: no calendar month
    int32_t start = 0;              // DayNumber of its first day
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
    if (slot != nullptr) *slot = last_;
  }

  Month last_;
  std::array<Month, 13> slots_{};
};

// The seconds of a time text of six digits that is a time of day (hours 00-23, minutes and
// seconds 00-59), 0 to 86399; -1 for any other text.
int32_t ClockSeconds(const std::array<char, 6>& text) {
  // The six bytes in two whole loads (a six-byte copy into a word would wait on memory), and
  // two more digits above them, for the test of all eight.
  uint32_t first;
  uint16_t last;
  std::memcpy(&first, text.data(), 4);
  std::memcpy(&last, text.data() + 4, 2);
  const uint64_t word = first | uint64_t{last} << 32 | uint64_t{0x3030} << 48;
  if (DigitFlaws(word) != 0) return -1;
  // Each pair's value in the first byte of its 16 bits: ten times its first digit and its second.
  const uint64_t digits = word & 0x0F0F0F0F0F0Fu;
  const uint64_t pairs = (digits * 10 + (digits >> 8)) & 0x0000FF00FF00FFu;
  // Hours from 24 on, minutes or seconds from 60 on, carry into the next byte.
  if (((pairs + 0x00C400C400E8u) & 0x010001000100u) != 0) return -1;
  return static_cast<int32_t>((pairs & 0xFF) * 3600 + ((pairs >> 16) & 0xFF) * 60 + (pairs >> 32));
}

// A session's moment as one number that orders as day, then time of day: the day's number
// (from the earliest day a date text can name) above 17 bits of seconds.
constexpr int kSecondBits = 17;
constexpr int64_t kEarliestDay = -719528;  // 0000-01-01
uint64_t MomentOf(int32_t day, int32_t seconds) {
  return (static_cast<uint64_t>(day - kEarliestDay) << kSecondBits) | static_cast<uint32_t>(seconds);
}
int32_t DayOfMoment(uint64_t moment) { return static_cast<int32_t>(static_cast<int64_t>(moment >> kSecondBits) + kEarliestDay); }

// An array whose entries are not set before they are written, so that making it costs nothing
// but its pages, which are made at once (MakePages).
template <typename T>
struct Unset {
  static_assert(std::is_trivially_default_constructible_v<T>);
  explicit Unset(size_t size) : at(new T[size]) { MakePages(at.get(), at.get() + size); }
  T& operator[](size_t i) const { return at[i]; }
  std::unique_ptr<T[]> at;
};

// The keys, each less than 2^bits, in ascending order, by counting passes of at most 13 bits of
// them at a time, the lowest first, from bit `from` on (the bits below keep the order given when
// the others are equal), between keys and other (n entries each). The counts of every pass are
// taken in one reading. For the sessions of a year, their moments' 26 bits: two passes.
void CountingSort(Unset<uint64_t>& keys, Unset<uint64_t>& other, size_t n, int from, int bits) {
  if (bits <= from) return;
  const int passes = (bits - from + 12) / 13;
  const int digitBits = (bits - from + passes - 1) / passes;
  const size_t digits = size_t{1} << digitBits;
  const uint64_t mask = digits - 1;
  std::vector<uint32_t> counts(static_cast<size_t>(passes) * digits);
  for (size_t i = 0; i < n; ++i) {
    for (int p = 0; p < passes; ++p) ++counts[static_cast<size_t>(p) * digits + ((keys[i] >> (from + digitBits * p)) & mask)];
  }
  for (int p = 0; p < passes; ++p) {
    uint32_t* const count = &counts[static_cast<size_t>(p) * digits];
    uint32_t place = 0;
    for (size_t d = 0; d < digits; ++d) place += std::exchange(count[d], place);
    const int shift = from + digitBits * p;
    for (size_t i = 0; i < n; ++i) other[count[(keys[i] >> shift) & mask]++] = keys[i];
    std::swap(keys, other);
  }
}

// The bauds of the sessions, each given a number as it first comes: a table of every 16-bit
// baud whose entries are written only for the bauds that come (so that only their pages are
// touched), and a bit for each that says its entry is written.
class BaudNumbers {
 public:
  uint16_t Of(int16_t baud, std::vector<int16_t>& bauds) {
    const auto b = static_cast<uint16_t>(baud);
    uint64_t& word = seen_[b >> 6];
    const uint64_t bit = uint64_t{1} << (b & 63);
    if ((word & bit) == 0) {
      word |= bit;
      numbers_[b] = static_cast<uint16_t>(bauds.size());
      bauds.push_back(baud);
    }
    return numbers_[b];
  }

 private:
  std::array<uint64_t, 1024> seen_{};
  std::unique_ptr<uint16_t[]> numbers_{new uint16_t[65536]};
};

// Each record of a calendar day that the period takes (every such record without one), in store
// order, with its day number; records of no day that the period would take are counted.
template <typename Visit>
void ForEachTaken(RecordView records, const std::optional<DayPeriod>& period, int64_t& recordsOfNoDay, Visit visit) {
  // For the records of no calendar day: whether their date text of eight digits lies between the
  // period's days, where the period would have taken it were it a day.
  const DayText periodFrom = period ? DayTextOf(period->first) : DayText{};
  const DayText periodTo = period ? DayTextOf(period->last) : DayText{};
  const int64_t firstDay = period ? DayNumber(period->first) : 0, lastDay = period ? DayNumber(period->last) : 0;
  DayNumbers dayNumbers;
  for (const UsageRecord& record : records) {
    const std::optional<int32_t> day = dayNumbers.Of(record.dateText);
    if (!day) {
      const DayText& date = record.dateText;
      if (!period || (selection::IsDigitDate(date) && !(date < periodFrom) && !(periodTo < date))) ++recordsOfNoDay;
      continue;
    }
    if (period && (*day < firstDay || *day > lastDay)) continue;
    visit(record, *day);
  }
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
  // In store order: each session as the plans see it and its moment. The sort by forum makes one
  // run a forum, and each run one name.
  std::vector<PlanSession>& sessions = made.sessions;
  sessions.reserve(records.size());
  MakePages(sessions.data(), sessions.data() + records.size());
  sessions.resize(records.size());
  Unset<uint64_t> keys(records.size());  // the moments, then the sort's keys
  size_t n = 0;
  BaudNumbers baudNumbers;
  uint64_t lastName = 0;
  uint32_t forum = 0;
  uint16_t mostMinutes = 0;
  bool clock = true;  // every time text is a time of day
  uint64_t least = ~uint64_t{0}, most = 0;
  ForEachTaken(records, period, made.recordsOfNoDay, [&](const UsageRecord& record, int32_t day) {
    if (made.forumNames.empty() || NameWord(record) != lastName) {
      forum = static_cast<uint32_t>(made.forumNames.size());
      made.forumNames.push_back(record.forumName);
      lastName = NameWord(record);
    }
    const int32_t seconds = ClockSeconds(record.timeText);
    clock = clock && seconds >= 0;
    const uint64_t moment = MomentOf(day, std::max(seconds, 0));
    least = std::min(least, moment);
    most = std::max(most, moment);
    const auto minutes = static_cast<uint16_t>(std::max<int16_t>(record.minutes.Get(), 0));
    mostMinutes = std::max(mostMinutes, minutes);
    sessions[n] = {forum, baudNumbers.Of(record.baud.Get(), made.bauds), minutes};
    keys[n++] = moment;
  });
  sessions.resize(n);
  made.mostMinutes = mostMinutes;

  // The sessions put in time order through the room the sort leaves spare: each one's place in
  // store order, then its session there, then back. The days are listed on the way.
  Unset<uint64_t> spare(n);
  static_assert(sizeof(PlanSession) == sizeof(uint64_t) && std::is_trivially_copyable_v<PlanSession>);
  const auto place = [&](size_t k, size_t at, uint64_t moment) {
    std::memcpy(&spare[k], &sessions[at], sizeof(PlanSession));
    const int32_t day = DayOfMoment(moment);
    if (made.days.empty() || made.days.back().day != day) made.days.push_back({day, static_cast<uint32_t>(k)});
  };
  // Where every time text is a time of day, each key is the moment (less the least) above the
  // place, in 64 bits for all but sessions of many thousand years.
  const int placeBits = n > 1 ? std::bit_width(n - 1) : 0;
  const int bits = n > 0 ? placeBits + std::bit_width(most - least) : 0;
  if (clock && bits <= 64) {
    for (size_t i = 0; i < n; ++i) keys[i] = (keys[i] - least) << placeBits | i;
    CountingSort(keys, spare, n, placeBits, bits);
    const uint64_t places = (uint64_t{1} << placeBits) - 1;
    for (size_t k = 0; k < n; ++k) place(k, keys[k] & places, (keys[k] >> placeBits) + least);
  } else {
    // By day, then by the time texts' bytes, then by place, by comparing.
    std::vector<uint64_t> times;
    times.reserve(n);
    int64_t ignored = 0;
    ForEachTaken(records, period, ignored, [&](const UsageRecord& record, int32_t) { times.push_back(KeyWord(record.timeText)); });
    std::vector<uint32_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const uint64_t dayA = keys[a] >> kSecondBits, dayB = keys[b] >> kSecondBits;
      return std::tie(dayA, times[a], a) < std::tie(dayB, times[b], b);
    });
    for (size_t k = 0; k < n; ++k) place(k, order[k], keys[order[k]]);
  }
  if (n > 0) std::memcpy(static_cast<void*>(sessions.data()), spare.at.get(), n * sizeof(PlanSession));

  if (period) {
    made.span = period;
  } else if (!made.days.empty()) {
    made.span = DayPeriod{DateOfDayNumber(made.days.front().day), DateOfDayNumber(made.days.back().day)};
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

  // Each forum's billable minutes: none for a plan's free forum, every one else.
  std::vector<uint32_t> billable(sessions.forumNames.size(), ~uint32_t{0});
  bool anyFree = false;
  for (size_t f = 0; f < billable.size(); ++f) {
    if (std::find(plan.freeForums.begin(), plan.freeForums.end(), sessions.forumNames[f]) == plan.freeForums.end()) continue;
    billable[f] = 0;
    anyFree = true;
  }
  const RateTable rates(plan, sessions.bauds);
  const Billing bill(plan, sessions);
  const RunPricer price = anyFree ? PricerFor<true>(bill.way) : PricerFor<false>(bill.way);

  // A cycle at a time, cut where a rate starts: each run prices its sessions at one span's rates.
  size_t span = 0;
  ForEachCycle(sessions, plan.cycleDay, cycles.firstIndex, [&](int64_t cycle, size_t from, size_t to) {
    uint64_t included = static_cast<uint64_t>(std::max<int64_t>(plan.includedTenths, 0));
    while (from < to) {
      span = rates.SpanOf(sessions.days[from].day, span);
      const size_t runTo = std::min(to, FirstDayFrom(sessions.days, from, rates.EndOf(span)));
      const RunSums sums = price(RunOfDays(sessions, from, runTo), rates.Rates(span), billable.data(), bill, included);
      line.billedTenths += static_cast<int64_t>(sums.billed);
      line.cost += static_cast<int64_t>(sums.cost);
      if (byCycle && cycle >= 0 && cycle < cycles.count) {
        PlanCycle& figures = line.byCycle[static_cast<size_t>(cycle)];
        figures.billedTenths += static_cast<int64_t>(sums.billed);
        figures.cost += static_cast<int64_t>(sums.cost);
      }
      from = runTo;
    }
  });
  SettleCents(line);
  return line;
}

PlanLine PriceSetupLine(const SetupState& setup, const PlanSessions& sessions, bool byCycle) {
  constexpr int kCalendarMonth = 1;
  PlanLine line;
  line.name = kSetupPlanName;
  const SpanCycles cycles = CyclesOf(sessions.span, kCalendarMonth);
  line.cycles = cycles.count;
  if (byCycle) line.byCycle = BlankCycles(cycles, kCalendarMonth, 0);

  // The price of a tenth of a minute of each forum in each class, as the reports price a
  // forum's records, and the class of each baud.
  std::vector<int64_t> prices(sessions.forumNames.size() * 2);
  for (size_t f = 0; f < sessions.forumNames.size(); ++f) {
    const ForumPrices forum = PricesForForum(setup, sessions.forumNames[f]);
    prices[2 * f] = forum.price1;
    prices[2 * f + 1] = forum.price2;
  }
  std::vector<uint8_t> class2(sessions.bauds.size());
  for (size_t b = 0; b < class2.size(); ++b) class2[b] = sessions.bauds[b] != setup.baud1;

  ForEachCycle(sessions, kCalendarMonth, cycles.firstIndex, [&](int64_t cycle, size_t from, size_t to) {
    const Run run = RunOfDays(sessions, from, to);
    int64_t minutes = 0, cost = 0;
    for (const PlanSession* at = run.first; at != run.last; ++at) {
      minutes += at->minutes;
      cost += int64_t{at->minutes} * prices[2 * size_t{at->forum} + class2[at->baud]];
    }
    line.billedTenths += minutes;
    line.cost += cost;
    if (byCycle && cycle >= 0 && cycle < cycles.count) {
      line.byCycle[static_cast<size_t>(cycle)].billedTenths += minutes;
      line.byCycle[static_cast<size_t>(cycle)].cost += cost;
    }
  });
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
  const SetupShare share{&setup, records};
  return ComparePlans(records, std::span<const SetupShare>(&share, 1), plans, period, byCycle);
}

PlanComparison ComparePlans(RecordView records, std::span<const SetupShare> setups, const std::vector<Plan>& plans,
                            const std::optional<DayPeriod>& period, bool byCycle) {
  const PlanSessions sessions = SessionsOf(records, period);
  PlanComparison comparison;
  comparison.recordsOfNoDay = sessions.recordsOfNoDay;
  for (const PlanDay& day : sessions.days) {
    const int year = DateOfDayNumber(day.day).year;
    if (comparison.years.empty() || comparison.years.back() != year) comparison.years.push_back(year);
  }
  comparison.lines.reserve(plans.size() + 1);
  if (setups.size() == 1 && setups.front().records.data() == records.data()) {
    comparison.lines.push_back(PriceSetupLine(*setups.front().setup, sessions, byCycle));
  } else {
    // Each share holds every record, so every share's line has the same cycles.
    std::optional<PlanLine> sum;
    for (const SetupShare& share : setups) {
      const PlanLine part = PriceSetupLine(*share.setup, SessionsOf(share.records, period), byCycle);
      if (!sum) {
        sum = part;
        continue;
      }
      sum->billedTenths += part.billedTenths;
      sum->cost += part.cost;
      for (size_t c = 0; c < sum->byCycle.size() && c < part.byCycle.size(); ++c) {
        sum->byCycle[c].billedTenths += part.byCycle[c].billedTenths;
        sum->byCycle[c].cost += part.byCycle[c].cost;
      }
    }
    if (!sum) {
      sum.emplace();
      sum->name = kSetupPlanName;
    }
    SettleCents(*sum);
    comparison.lines.push_back(std::move(*sum));
  }
  for (const Plan& plan : plans) comparison.lines.push_back(PricePlan(sessions, plan, byCycle));
  RankPlanLines(comparison.lines);
  return comparison;
}

}  // namespace tollix
