// The four report builders over the full-size store (150 forums, so the CatchAll line is busy).
#include <benchmark/benchmark.h>

#include "bench_rig.h"
#include "reports/builders.h"

namespace tollix::bench {
namespace {

template <typename Build>
void RunBuilder(benchmark::State& state, Build build) {
  BenchRig& rig = LoadedRig();
  const ReportSources sources = SourcesOf(rig.state);
  for (auto _ : state) {
    const Report report = build(sources);
    benchmark::DoNotOptimize(report.totals().totalCost);
  }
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

BENCHMARK(BM_BuildForumsByYear)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildForumsForMonth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildForumsForDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildMonthsForYear)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tollix::bench
