// The plans file reader on arbitrary bytes: every plan of the file, each within the file's rules,
// or one message that names the file and nothing read; the plans read are then priced over a few
// records of every kind.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "tollix_report/plan_pricing.h"
#include "tollix_report/plans_file.h"

namespace {

using namespace tollix;

UsageRecord Record(const char* forum, const char* date, const char* time, int16_t baud, int16_t minutes) {
  UsageRecord record{};
  record.forumName.fill(' ');
  for (size_t i = 0; forum[i] != '\0' && i < 8; ++i) record.forumName[i] = forum[i];
  for (size_t i = 0; i < 8; ++i) record.dateText[i] = date[i];
  for (size_t i = 0; i < 6; ++i) record.timeText[i] = time[i];
  record.baud.Set(baud);
  record.minutes.Set(minutes);
  return record;
}

// Records of both ends of the year and of its values: a free forum's name, the largest and a
// negative count of minutes, a baud above 32767, a time of no digits, a date of no calendar day.
const UsageStore& Store() {
  static const UsageStore store = [] {
    const UsageRecord records[] = {
        Record("HELPDESK", "19940101", "000000", 2400, 32767), Record("HELPDESK", "19941231", "235959", 9600, 5),
        Record("ZOO", "19940115", "120000", -27136, -5),       Record("ZOO", "19940115", "12:00 ", 300, 0),
        Record("ZOO", "19940230", "120000", 2400, 100),        Record("ZOO", "19950301", "080000", 1200, 600),
    };
    UsageStore made;
    made.records.assign(std::size(records) + 1, UsageRecord{});
    for (size_t i = 0; i < std::size(records); ++i) made.records[i + 1] = records[i];
    made.count = static_cast<int16_t>(std::size(records));
    made.limit = made.count;
    return made;
  }();
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const PlansReading read = ParsePlans(text, "plans.toml");
  if (!read.error.empty()) {
    TOLLIX_FUZZ_CHECK(read.plans.empty());
    TOLLIX_FUZZ_CHECK(read.error.starts_with("plans.toml:"));
    return 0;
  }
  TOLLIX_FUZZ_CHECK(!read.plans.empty());
  for (const Plan& plan : read.plans) {
    TOLLIX_FUZZ_CHECK(!plan.name.empty() && plan.name != kSetupPlanName);
    TOLLIX_FUZZ_CHECK(plan.feeCents >= 0 && plan.feeCents <= 10'000'000);
    TOLLIX_FUZZ_CHECK(plan.includedTenths >= 0 && plan.includedTenths <= 6'000'000);
    TOLLIX_FUZZ_CHECK(plan.cycleDay >= 1 && plan.cycleDay <= 28);
    TOLLIX_FUZZ_CHECK(plan.incrementTenths >= 1 && plan.incrementTenths <= 14'400);
    TOLLIX_FUZZ_CHECK(plan.minimumTenths >= 0 && plan.minimumTenths <= 14'400);
    bool other = false;
    for (const PlanRate& rate : plan.rates) {
      TOLLIX_FUZZ_CHECK(rate.thousandths >= 0 && rate.thousandths <= 10'000'000);
      other = other || (rate.other && !rate.from);
    }
    TOLLIX_FUZZ_CHECK(other);
  }
  const std::optional<DayPeriod> periods[] = {std::nullopt, DayPeriod{{1994, 1, 10}, {1995, 3, 1}}};
  SetupState setup;
  for (const auto& period : periods) {
    const PlanComparison comparison = ComparePlans(HeldRecords(Store()), setup, read.plans, period, true);
    TOLLIX_FUZZ_CHECK(comparison.lines.size() == read.plans.size() + 1);
    for (const PlanLine& line : comparison.lines) {
      TOLLIX_FUZZ_CHECK(line.cents >= 0 && line.differenceCents >= 0);
      TOLLIX_FUZZ_CHECK(line.byCycle.size() == static_cast<size_t>(line.cycles));
      int64_t cost = 0;
      for (const PlanCycle& cycle : line.byCycle) cost += cycle.cost;
      TOLLIX_FUZZ_CHECK(cost == line.cost);
    }
  }
  return 0;
}
