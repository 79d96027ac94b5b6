// Plan pricing: the period's sessions put in time order once, then one walk of them for each
// plan, with the plan's rates looked up by baud and by the span of days between their dates.
#include "tollix_report/plan_pricing.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>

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
    for (size_t span = 0; span <= starts_.size(); ++span) {
      for (size_t b = 0; b < baudCount_; ++b) rates_[span * baudCount_ + b] = RateOn(plan, bauds[b], span);
    }
  }
  // The span of the day, for days in ascending order from the span given.
  size_t SpanOf(int32_t day, size_t span) const {
    while (span < starts_.size() && day >= starts_[span]) ++span;
    return span;
  }
  int64_t Rate(size_t span, uint16_t baud) const { return rates_[span * baudCount_ + baud]; }

 private:
  // The rate of the baud, else of "other", with the latest start on or before the span's first day.
  int64_t RateOn(const Plan& plan, int16_t baud, size_t span) const {
    const auto latest = [&](bool other) -> const PlanRate* {
      const PlanRate* best = nullptr;
      int64_t bestStart = 0;
      for (const PlanRate& rate : plan.rates) {
        if (rate.other != other || (!other && rate.baud != baud)) continue;
        const bool dated = rate.from.has_value();
        const int64_t start = dated ? DayNumber(*rate.from) : 0;
        if (dated && (span == 0 || start > starts_[span - 1])) continue;
        if (best == nullptr || (dated && (!best->from || start > bestStart))) {
          best = &rate;
          bestStart = start;
        }
      }
      return best;
    };
    const PlanRate* rate = latest(false);
    if (rate == nullptr) rate = latest(true);
    return rate != nullptr ? rate->thousandths : 0;
  }

  size_t baudCount_;
  std::vector<int32_t> starts_;
  std::vector<int64_t> rates_;
};

// Minutes billed for a session of the plan other than a free forum's.
int64_t Billed(int64_t minutes, const Plan& plan) {
  const int64_t increment = plan.incrementTenths;
  const int64_t rounded = increment <= 1 ? minutes : (minutes + increment - 1) / increment * increment;
  return std::max(rounded, plan.minimumTenths);
}

// Ten-thousandths of a dollar for tenths of a minute at thousandths of a dollar an hour, half up.
int64_t ChargedCost(int64_t tenths, int64_t thousandths) { return (tenths * thousandths + 30) / 60; }

}  // namespace

DayText DayTextOf(const CivilDate& date) {
  const std::string digits = DateDigits(date);
  DayText text;
  std::copy(digits.begin(), digits.end(), text.begin());
  return text;
}

PlanSessions SessionsOf(const UsageStore& store, const std::optional<DayPeriod>& period) {
  PlanSessions made;
  made.period = period;
  const size_t held = store.RecordsHeld();
  // The period's reach as a period report takes date texts, for the records of no calendar day.
  const TakePeriod periodTexts{period ? DayTextOf(period->first) : DayText{}, period ? DayTextOf(period->last) : DayText{}};

  struct Keyed {
    uint64_t time;   // the time text as one number: its bytes compare as they do one by one
    uint32_t index;  // in the store
    PlanSession session;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(held);
  std::vector<uint16_t> baudIds(65536, kNoBaud);
  uint64_t lastName = 0;
  for (size_t r = 1; r <= held; ++r) {
    const UsageRecord& record = store.records[r];
    const std::optional<CivilDate> date = CalendarDay(std::string_view(record.dateText.data(), record.dateText.size()));
    if (!date) {
      if (!period || periodTexts(record)) ++made.recordsOfNoDay;
      continue;
    }
    if (period && (*date < period->first || period->last < *date)) continue;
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
    const PlanSession session{static_cast<int32_t>(DayNumber(*date)), static_cast<uint16_t>(made.forumNames.size() - 1),
                              baud, std::max<int32_t>(record.minutes.Get(), 0)};
    keyed.push_back({KeyWord(record.timeText), static_cast<uint32_t>(r), session});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.session.day, a.time, a.index) < std::tie(b.session.day, b.time, b.index);
  });
  made.sessions.reserve(keyed.size());
  for (const Keyed& k : keyed) made.sessions.push_back(k.session);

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

  size_t span = 0;
  int64_t cycle = 0;
  int64_t nextCycleDay = std::numeric_limits<int64_t>::min();  // the first day of the cycle after the session's
  int64_t included = 0;              // what is left of the cycle's included time
  for (const PlanSession& session : sessions.sessions) {
    if (session.day >= nextCycleDay) {
      const CivilDate start = CycleStart(DateOfDayNumber(session.day), plan.cycleDay);
      cycle = MonthIndex(start) - cycles.firstIndex;
      nextCycleDay = DayNumber(NextCycleStart(start, plan.cycleDay));
      included = plan.includedTenths;
    }
    span = rates.SpanOf(session.day, span);
    if (free[session.forum]) continue;
    const int64_t billed = Billed(session.minutes, plan);
    const int64_t used = std::min(included, billed);
    included -= used;
    const int64_t cost = ChargedCost(billed - used, rates.Rate(span, session.baud));
    line.billedTenths += billed;
    line.cost += cost;
    if (byCycle && cycle >= 0 && cycle < cycles.count) {
      PlanCycle& figures = line.byCycle[static_cast<size_t>(cycle)];
      figures.billedTenths += billed;
      figures.cost += cost;
    }
  }
  SettleCents(line);
  return line;
}

PlanLine PriceSetupLine(const UsageStore& store, const SetupState& setup, const PlanSessions& sessions, bool byCycle) {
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
  for (size_t r = 1; r <= store.RecordsHeld(); ++r) {
    UsageRecord record = store.records[r];  // a copy: the pricing leaves negative minutes as 0 in it
    const std::optional<CivilDate> date = CalendarDay(std::string_view(record.dateText.data(), record.dateText.size()));
    if (!date || (period && (*date < period->first || period->last < *date))) continue;
    const int64_t cycle = byCycle ? MonthIndex(*date) - cycles.firstIndex : 0;
    if (runCycle < 0 || NameWord(record) != runName || cycle != runCycle) {
      endRun();
      if (NameWord(record) != runName || runCycle < 0) prices = PricesForForum(setup, record.forumName);
      runName = NameWord(record);
      runCycle = cycle;
    }
    run.Add(record, prices.baud1);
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

PlanComparison ComparePlans(const UsageStore& store, const SetupState& setup, const std::vector<Plan>& plans,
                            const std::optional<DayPeriod>& period, bool byCycle) {
  const PlanSessions sessions = SessionsOf(store, period);
  PlanComparison comparison;
  comparison.recordsOfNoDay = sessions.recordsOfNoDay;
  comparison.lines.reserve(plans.size() + 1);
  comparison.lines.push_back(PriceSetupLine(store, setup, sessions, byCycle));
  for (const Plan& plan : plans) comparison.lines.push_back(PricePlan(sessions, plan, byCycle));
  RankPlanLines(comparison.lines);
  return comparison;
}

}  // namespace tollix
