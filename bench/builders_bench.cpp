// The report builders and the record listing over the full-size store (150 forums, so the
// CatchAll line is busy).
#include <benchmark/benchmark.h>

#include "bench_rig.h"
#include "reports/builders.h"
#include "reports/record_listing.h"

namespace tollix::bench {
namespace {

// Times each report builder, and the listing of single records, over the one state that LoadedRig
// shares. RunBuilder takes the sources once, outside the timed loop, then builds a whole report
// per iteration. The lambdas fix the month, day or cycle arguments so that every builder can be
// called with the sources alone. Nothing here changes the shared state, so the benchmarks can run
// in any order.
template <typename Build>
void RunBuilder(benchmark::State& state, Build build) {
  BenchRig& rig = LoadedRig();
  const ReportSources sources = SourcesOf(rig.state);
  for (auto _ : state) {
    const Report report = build(sources);
    benchmark::DoNotOptimize(report.totals().totalCost);
  }
  // Counts the whole store, 32,766 records per iteration, even for a month or a day, so rates
  // compare by store size and not by matching records.
  state.SetItemsProcessed(state.iterations() * rig.state.ingest.store.count);
}

void BM_BuildForumsByYear(benchmark::State& state) { RunBuilder(state, BuildForumsByYear); }
void BM_BuildForumsForMonth(benchmark::State& state) {
  RunBuilder(state, [](const ReportSources& s) { return BuildForumsForMonth(s, 3); });
}
void BM_BuildForumsForDay(benchmark::State& state) {
  RunBuilder(state, [](const ReportSources& s) { return BuildForumsForDay(s, 15, 3); });
}
void BM_BuildMonthsForYear(benchmark::State& state) { RunBuilder(state, BuildMonthsForYear); }
void BM_BuildForumsForCycle(benchmark::State& state) {
  // Month first, then day: 3, 15 here, while BuildForumsForDay above takes 15, 3.
  RunBuilder(state, [](const ReportSources& s) { return BuildForumsForCycle(s, 3, 15); });
}
void BM_BuildMonthsByCycle(benchmark::State& state) {
  RunBuilder(state, [](const ReportSources& s) { return BuildMonthsByCycle(s, 15); });
}
// The listing of every record, priced one by one.
void BM_ListRecords(benchmark::State& state) {
  BenchRig& rig = LoadedRig();
  const ReportSources sources = SourcesOf(rig.state);
  // Built before the loop, so only the listing is timed.
  const Report year = BuildForumsByYear(sources);
  for (auto _ : state) {
    const std::vector<ListedRecord> listed = ListRecords(sources, year, {});
    // back() needs a non-empty list; LoadedRig has already refused a store that is not full.
    benchmark::DoNotOptimize(listed.back().priced.cost);
  }
  state.SetItemsProcessed(state.iterations() * rig.state.ingest.store.count);
}

BENCHMARK(BM_BuildForumsByYear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildForumsForMonth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildForumsForDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMonthsForYear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildForumsForCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMonthsByCycle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tollix::bench
