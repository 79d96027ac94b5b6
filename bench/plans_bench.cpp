// Twenty plans of a plans file over the full-size year beside the forums report of the same
// records (BM_BuildForumsByYear): the sessions put in time order once, each plan's walk, and the
// whole comparison with the setup's line.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_rig.h"
#include "reports/builders.h"
#include "tollix_report/plan_pricing.h"
#include "tollix_report/plans_file.h"

namespace tollix::bench {
namespace {

// Plans of every kind the file allows: cycles from several days of the month, included hours
// from none to more than a month's use, increments, minimums, free forums, and rates that
// change in the middle of the year, some by baud.
std::string TwentyPlans() {
  static constexpr const char* kHours[] = {"0", "5", "20", "60", "1000"};
  static constexpr const char* kIncrements[] = {"0.1", "1", "0.5", "6"};
  static constexpr const char* kMinimums[] = {"0", "1", "3"};
  std::string text;
  for (int i = 0; i < 20; ++i) {
    const std::string n = std::to_string(i);
    text += "[[plan]]\nname = \"Plan " + n + "\"\nmonthly_fee = " + std::to_string(i * 2) + ".95\n";
    text += "included_hours = " + std::string(kHours[i % 5]) + "\ncycle_day = " + std::to_string(1 + i * 3 % 28) + "\n";
    text += "increment_minutes = " + std::string(kIncrements[i % 4]) + "\nminimum_minutes = " + kMinimums[i % 3] + "\n";
    if (i % 3 == 0) text += "free_forums = [\"alpha\", \"beta\"]\n";
    text += "rates = [\n  { baud = \"other\", dollars_an_hour = " + std::to_string(6 + i % 7) + ".5 },\n";
    text += "  { baud = 2400, dollars_an_hour = 4.25 },\n  { baud = 9600, dollars_an_hour = 8 },\n";
    if (i % 2 == 0) {
      text += "  { baud = \"other\", dollars_an_hour = 5.5, from = 1994-07-01 },\n";
      text += "  { baud = 2400, dollars_an_hour = 3.75, from = 1994-0" + std::to_string(1 + i % 9) + "-15 },\n";
    }
    text += "]\n\n";
  }
  return text;
}

const std::vector<Plan>& Plans() {
  static const std::vector<Plan> plans = [] {
    PlansReading read = ParsePlans(TwentyPlans(), "plans.toml");
    if (!read.error.empty() || read.plans.size() != 20) std::abort();
    return read.plans;
  }();
  return plans;
}

void BM_ReadTwentyPlans(benchmark::State& state) {
  const std::string text = TwentyPlans();
  for (auto _ : state) {
    const PlansReading read = ParsePlans(text, "plans.toml");
    benchmark::DoNotOptimize(read.plans.size());
  }
}

// The records of calendar days in time order, the one step all plans share.
void BM_PlanSessions(benchmark::State& state) {
  const UsageStore& store = LoadedRig().state.ingest.store;
  for (auto _ : state) {
    const PlanSessions sessions = SessionsOf(HeldRecords(store), std::nullopt);
    benchmark::DoNotOptimize(sessions.sessions.size());
  }
  state.SetItemsProcessed(state.iterations() * store.count);
}

// One plan's walk of the sessions.
void BM_PricePlan(benchmark::State& state) {
  const PlanSessions sessions = SessionsOf(HeldRecords(LoadedRig().state.ingest.store), std::nullopt);
  const Plan& plan = Plans()[static_cast<size_t>(state.range(0))];
  for (auto _ : state) {
    const PlanLine line = PricePlan(sessions, plan, false);
    benchmark::DoNotOptimize(line.cents);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sessions.sessions.size()));
}

// The setup's own line, priced as the reports price it.
void BM_PriceSetupLine(benchmark::State& state) {
  BenchRig& rig = LoadedRig();
  const PlanSessions sessions = SessionsOf(HeldRecords(rig.state.ingest.store), std::nullopt);
  for (auto _ : state) {
    const PlanLine line = PriceSetupLine(rig.state.setup, sessions, false);
    benchmark::DoNotOptimize(line.cents);
  }
  state.SetItemsProcessed(state.iterations() * rig.state.ingest.store.count);
}

// What the plans command computes: the sessions, the setup's line and twenty plans, ranked.
void BM_ComparePlans(benchmark::State& state) {
  BenchRig& rig = LoadedRig();
  const bool byCycle = state.range(0) != 0;
  for (auto _ : state) {
    const PlanComparison comparison = ComparePlans(HeldRecords(rig.state.ingest.store), rig.state.setup, Plans(), std::nullopt, byCycle);
    benchmark::DoNotOptimize(comparison.lines.front().cents);
  }
  state.SetItemsProcessed(state.iterations() * rig.state.ingest.store.count * 21);
}

// The work of the two commands after the program starts, on one processor: the load, then the
// forums report, or the plans file read and the plans compared. The file is written once beside
// the logs.
void BM_LoadThen(benchmark::State& state, bool plans) {
  UseFullSizeLogs(LogOrder::kTimeOrder);
  if (plans) {
    std::FILE* file = std::fopen("plans.toml", "w");
    if (file == nullptr) std::abort();
    const std::string text = TwentyPlans();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  std::unique_ptr<BenchRig> rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.reset();
    rig = std::make_unique<BenchRig>();
    state.ResumeTiming();
    rig->Load();
    if (plans) {
      const PlansReading read = ReadPlansFile("plans.toml");
      const PlanComparison comparison =
          ComparePlans(HeldRecords(rig->state.ingest.store), rig->state.setup, read.plans, std::nullopt, false);
      benchmark::DoNotOptimize(comparison.lines.front().cents);
    } else {
      const Report report = BuildForumsByYear(SourcesOf(rig->state));
      benchmark::DoNotOptimize(report.totals().totalCost);
    }
  }
}
BENCHMARK_CAPTURE(BM_LoadThen, forums, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadThen, plans, true)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadTwentyPlans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanSessions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PricePlan)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceSetupLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComparePlans)->ArgName("by_cycle")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tollix::bench
