// The records of a period priced under each plan of the plans file and under the setup as the
// program prices them: a line a plan, cheapest first, with each billing cycle's figures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "model/ingest_state.h"
#include "model/report.h"
#include "model/setup.h"
#include "tollix_report/plan.h"
#include "tollix_report/report_values.h"

namespace tollix {

// Calendar days from first to last, both included.
struct DayPeriod {
  CivilDate first;
  CivilDate last;
};

// One record as every plan sees it; its day is that of its entry in PlanSessions::days.
struct PlanSession {
  uint32_t forum = 0;    // its name in PlanSessions::forumNames
  uint16_t baud = 0;     // its baud in PlanSessions::bauds
  uint16_t minutes = 0;  // tenths of a minute, 0 to 32767; a negative count is 0
};

// A day of the sessions: its DayNumber and the place of its first session.
struct PlanDay {
  int32_t day = 0;
  uint32_t first = 0;
};

// The records of a period that the plans price, made once for all of them: those of a calendar
// day within the period (all of them without one), in time order (date, time text, then store
// order).
struct PlanSessions {
  std::vector<PlanSession> sessions;
  std::vector<PlanDay> days;  // ascending, one for each day that has sessions
  std::vector<Name8> forumNames;
  std::vector<int16_t> bauds;
  uint16_t mostMinutes = 0;  // of any session
  // The days the fees are paid for: the period, or without one the first session's day to the
  // last's; none without either.
  std::optional<DayPeriod> span;
  // Records of no calendar day, which no line holds: all of them without a period, else those
  // whose date text is eight digits between the period's first and last days (as a period's
  // report takes them).
  int64_t recordsOfNoDay = 0;
};

PlanSessions SessionsOf(RecordView records, const std::optional<DayPeriod>& period);

// One billing cycle of a line: every cycle of the span, those without a session too.
struct PlanCycle {
  CivilDate first;
  CivilDate last;
  int64_t billedTenths = 0;
  int64_t feeCents = 0;
  int64_t cost = 0;   // ten-thousandths of a dollar, the fee left out
  int64_t cents = 0;  // the fee and the cost, rounded half up to the cent
};

struct PlanLine {
  std::string name;
  int64_t cycles = 0;
  int64_t billedTenths = 0;
  int64_t feeCents = 0;
  int64_t cost = 0;   // ten-thousandths of a dollar, the fees left out
  int64_t cents = 0;  // the fees and the cost, rounded half up to the cent
  int64_t differenceCents = 0;     // above the cheapest line (RankPlanLines)
  std::vector<PlanCycle> byCycle;  // filled only when asked
};

// The plan's line. A free forum's session is billed nothing and uses no included time; any other
// is billed its minutes rounded up to whole increments, at least the minimum. In each cycle the
// sessions in time order use the included time first; the rest of each is charged at the rate of
// its baud (else "other") with the latest from on or before its day: tenths x thousandths of a
// dollar an hour / 60, in ten-thousandths rounded half up. The fee is paid for every cycle of the
// span.
PlanLine PricePlan(const PlanSessions& sessions, const Plan& plan, bool byCycle);

// The line named TOLLIX.CNF: the same records priced as the program's reports price them (its
// two classes, its free forums, the price of a tenth: the price times the minutes, summed),
// no fee, calendar months as its cycles. Its cents equal the forums report's total of the same
// period when every record is of a calendar day; negative minutes count as 0 (the sessions hold
// them so), and the store is left as it is.
PlanLine PriceSetupLine(const SetupState& setup, const PlanSessions& sessions, bool byCycle);

// Cheapest first, equal cents by name (byte order); each line's difference to the first.
void RankPlanLines(std::vector<PlanLine>& lines);

struct PlanComparison {
  std::vector<PlanLine> lines;  // ranked: the plans and TOLLIX.CNF
  std::vector<int> years;       // of the records priced, ascending
  int64_t recordsOfNoDay = 0;   // as PlanSessions counts them, for the caller's note
};

// Every plan and the setup over the records of the period (every record of a calendar day
// without one).
PlanComparison ComparePlans(RecordView records, const SetupState& setup, const std::vector<Plan>& plans,
                            const std::optional<DayPeriod>& period, bool byCycle);

// The records that one setup prices, where the records come from directories of several setups:
// every record, the minutes of those it does not price 0.
struct SetupShare {
  const SetupState* setup = nullptr;
  RecordView records;
};

// The same with the TOLLIX.CNF line the sum of each share's records at its own setup (their
// ten-thousandths added, then rounded), as one directory whose every record had its own setup's
// prices would give. The plans price `records` themselves.
PlanComparison ComparePlans(RecordView records, std::span<const SetupShare> setups, const std::vector<Plan>& plans,
                            const std::optional<DayPeriod>& period, bool byCycle);

// The date text of a day, "YYYYMMDD", as the records hold dates.
DayText DayTextOf(const CivilDate& date);

}  // namespace tollix
