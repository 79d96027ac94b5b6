// Turning report lines into text, and printing a whole 100-line report into memory.
#include <benchmark/benchmark.h>

#include "bench_rig.h"
#include "reports/builders.h"
#include "reports/printout.h"
#include "reports/report_text.h"
#include "reports/viewer.h"

namespace tollix::bench {
namespace {

// A year report over the full-size store fills all 100 lines: 99 forums and a busy CatchAll.
const Report& YearReport() {
  static const Report report = BuildForumsByYear(SourcesOf(LoadedRig().state));
  return report;
}

void BM_FormatReportLine(benchmark::State& state) {
  const Report& report = YearReport();
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatReportLine(report.lines[k]));
    k = k == 100 ? 0 : k + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatReportLine);

void BM_PrintReport(benchmark::State& state) {
  const Report& report = YearReport();
  BenchRig& rig = LoadedRig();
  for (auto _ : state) {
    rig.printer.printed.clear();
    benchmark::DoNotOptimize(PrintReport(rig.state, report));
  }
  state.counters["bytes"] = static_cast<double>(rig.printer.printed.size());
}
BENCHMARK(BM_PrintReport)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tollix::bench
