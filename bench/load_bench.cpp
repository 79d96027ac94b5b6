// Loading: read and parse the twelve full-size logs, sort the records, build the forum table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "bench_rig.h"
#include "ingest/usage_sort.h"
#include "ingest/usage_store.h"

namespace tollix::bench {
namespace {

void BM_LoadUsage(benchmark::State& state) {
  FullSizeLogs();
  std::unique_ptr<BenchRig> rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.reset();
    rig = std::make_unique<BenchRig>();
    state.ResumeTiming();
    rig->Load();
    benchmark::DoNotOptimize(rig->state.ingest.forums.count);
  }
  state.SetItemsProcessed(state.iterations() * rig->state.ingest.store.count);
}
BENCHMARK(BM_LoadUsage)->Unit(benchmark::kMillisecond);

// The sort alone, on the records in the order the logs hold them.
void BM_SortUsage(benchmark::State& state) {
  const UsageStore& loaded = LoadedRig().state.ingest.store;
  UsageStore unsorted = loaded;
  // Back into log order (date and time), which is what the sort meets after reading.
  std::sort(unsorted.records.begin() + 1, unsorted.records.begin() + 1 + unsorted.count,
            [](const UsageRecord& a, const UsageRecord& b) {
              return std::tie(a.dateText, a.timeText) < std::tie(b.dateText, b.timeText);
            });
  UsageStore store;
  for (auto _ : state) {
    state.PauseTiming();
    store = unsorted;
    state.ResumeTiming();
    SortUsage(store);
    benchmark::DoNotOptimize(store.records.data());
  }
  state.SetItemsProcessed(state.iterations() * unsorted.count);
}
BENCHMARK(BM_SortUsage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tollix::bench
