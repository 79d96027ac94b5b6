// Loading: read and parse the twelve full-size logs, sort the records, build the forum table;
// on logs in time order, as a navigator writes them, and on logs shuffled within each month. Then
// the reading and the sort on their own.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_rig.h"
#include "ingest/fast/buffered_lines.h"
#include "ingest/log_reader.h"
#include "ingest/fast/usage_sort.h"
#include "ingest/usage_store.h"

namespace tollix::bench {
namespace {

void BM_LoadUsage(benchmark::State& state, LogOrder order) {
  UseFullSizeLogs(order);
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
BENCHMARK_CAPTURE(BM_LoadUsage, time_order, LogOrder::kTimeOrder)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadUsage, shuffled, LogOrder::kShuffled)->Unit(benchmark::kMillisecond);

// Reading alone: the twelve logs cut into lines and made records, into a store sized afresh, as
// the load does before it sorts; by the AVX2 way where the processor has it, and by the plain
// way, which a processor without AVX2 runs.
void BM_ReadMonthLogs(benchmark::State& state, LogOrder order, LineScan scan) {
  UseFullSizeLogs(order);
  ChooseLineScan(scan);
  std::unique_ptr<BenchRig> rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.reset();
    rig = std::make_unique<BenchRig>();
    SizeUsageStore(rig->state.ingest.store, rig->state.system);
    state.ResumeTiming();
    tools::QuietNotices quiet;
    for (int month = 1; month <= 12; ++month) ReadMonthLog(rig->state.ingest, month, quiet);
    benchmark::DoNotOptimize(rig->state.ingest.store.count);
  }
  ChooseLineScan(LineScan::kWidest);
  state.SetItemsProcessed(state.iterations() * rig->state.ingest.store.count);
}
BENCHMARK_CAPTURE(BM_ReadMonthLogs, time_order, LogOrder::kTimeOrder, LineScan::kWidest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadMonthLogs, time_order_plain, LogOrder::kTimeOrder, LineScan::kPlain)->Unit(benchmark::kMillisecond);

// The sort alone, on the records in the order the logs give them.
void BM_SortUsage(benchmark::State& state, LogOrder order) {
  UseFullSizeLogs(order);
  BenchRig read;
  SizeUsageStore(read.state.ingest.store, read.state.system);
  tools::QuietNotices quiet;
  for (int month = 1; month <= 12; ++month) ReadMonthLog(read.state.ingest, month, quiet);
  const UsageStore& unsorted = read.state.ingest.store;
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
BENCHMARK_CAPTURE(BM_SortUsage, time_order, LogOrder::kTimeOrder)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortUsage, shuffled, LogOrder::kShuffled)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tollix::bench
