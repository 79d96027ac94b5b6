// tollix-report's reports of years over the full-size store's records spread over eight years: a
// line for each year, and for each month of each year; and over twenty times as many records (a
// union of directories), whose time should grow by the records alone.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_rig.h"
#include "reports/builders.h"

namespace tollix::bench {
namespace {

// The full-size store's records, `copies` times over, with their years spread over 1987 to 1994,
// sorted again as the load sorts them: with one copy, a directory of eight years' logs as big as
// one store holds.
RecordView EightYears(int copies) {
  static std::vector<UsageRecord> made[2];
  std::vector<UsageRecord>& records = made[copies == 1 ? 0 : 1];
  if (records.empty()) {
    const RecordView loaded = HeldRecords(LoadedRig().state.ingest.store);
    for (int copy = 0; copy < copies; ++copy) records.insert(records.end(), loaded.begin(), loaded.end());
    for (size_t r = 0; r < records.size(); ++r) {
      const int year = 1987 + static_cast<int>(r % 8);
      records[r].dateText[2] = static_cast<char>('0' + year / 10 % 10);
      records[r].dateText[3] = static_cast<char>('0' + year % 10);
    }
    std::stable_sort(records.begin(), records.end(), SortKeyLess);
  }
  return records;
}

template <typename Build>
void RunOnEightYears(benchmark::State& state, Build build) {
  ReportSources sources = SourcesOf(LoadedRig().state);
  sources.records = EightYears(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Report report = build(sources);
    benchmark::DoNotOptimize(report.totals().totalCost);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sources.records.size()));
}

void BM_YearsReport(benchmark::State& state) { RunOnEightYears(state, BuildYears); }
void BM_MonthsOfYearsReport(benchmark::State& state) {
  RunOnEightYears(state, [](const ReportSources& s) { return BuildReport(s, {.kind = ReportKind::MonthsOfYears}); });
}

BENCHMARK(BM_YearsReport)->ArgName("copies")->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonthsOfYearsReport)->ArgName("copies")->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tollix::bench
