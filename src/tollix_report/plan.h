// A plan a service offers, as the plans file describes it: a fee and included hours each billing
// cycle, how a session's minutes are billed, and the rates by baud, each from a date on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar.h"
#include "base/name8.h"

namespace tollix {

// The name of the line of the setup's own prices, which no plan may take.
inline constexpr std::string_view kSetupPlanName = "TOLLIX.CNF";

struct PlanRate {
  bool other = true;   // the rate of every baud no rate of the plan names
  int16_t baud = 0;    // the low 16 bits, as the records hold bauds; unused for "other"
  std::optional<CivilDate> from;  // none: from the earliest day on
  int64_t thousandths = 0;        // dollars an hour, in thousandths of a dollar
};

struct Plan {
  std::string name{};  // UTF-8 as written; never "TOLLIX.CNF", the setup's own line
  int64_t feeCents = 0;        // each cycle
  int64_t includedTenths = 0;  // tenths of a minute each cycle, before anything is charged
  int cycleDay = 1;            // 1-28; 1 is the calendar month
  std::vector<Name8> freeForums{};  // in the PC character set, a to z upper-cased, blank-padded
  int64_t incrementTenths = 1;    // a session is billed in whole increments
  int64_t minimumTenths = 0;      // and at least this much, a session of no minutes too
  std::vector<PlanRate> rates{};  // "other" without a date among them
};

}  // namespace tollix
