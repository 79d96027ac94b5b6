// A whole load from one monthly log of arbitrary bytes, in a store as small as the first byte
// says (so that the record limit is met too), then the reports built from it: the store
// is sorted, the forum table is distinct and ascending, and the report lines add up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "config/setup_file.h"
#include "fuzz_support.h"
#include "ingest/forum_table.h"
#include "ingest/usage_store.h"
#include "reports/builders.h"
#include "reports/report_text.h"
#include "reports/viewer.h"
#include "program/error_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tollix;
  if (size == 0) return 0;
  const fuzz::InWorkDirectory inWorkDirectory;
  fuzz::WriteBytes("AUTOSIG.MAR", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  fuzz::FuzzRig rig;
  rig.system.freeMemory = 52u * data[0];  // a limit of 0 to 255 records
  ProgramState& state = rig.state;
  DeriveSetupValues(state.setup, state.texts);  // the default setup's bauds and rates, so that records have a price
  tools::QuietNotices quiet;
  LoadUsage(state.ingest, state.system, quiet);

  const UsageStore& store = state.ingest.store;
  TOLLIX_FUZZ_CHECK(store.count >= 0 && store.count <= store.limit);
  TOLLIX_FUZZ_CHECK(store.limit == data[0]);
  for (int r = 2; r <= store.count; ++r) {
    TOLLIX_FUZZ_CHECK(!SortKeyLess(store.records[static_cast<size_t>(r)], store.records[static_cast<size_t>(r - 1)]));
  }
  const ForumTable& forums = state.ingest.forums;
  TOLLIX_FUZZ_CHECK(forums.count >= 1 && forums.count <= kForumCapacity);
  TOLLIX_FUZZ_CHECK(std::string_view(forums.names[1].data(), 8) == "CatchAll");
  TOLLIX_FUZZ_CHECK(forums.count == 1 || store.count > 0);
  for (int k = 3; k <= forums.count; ++k) {
    TOLLIX_FUZZ_CHECK(std::memcmp(forums.names[static_cast<size_t>(k - 1)].data(),
                                  forums.names[static_cast<size_t>(k)].data(), 8) < 0);
  }
  for (int r = 1; r <= store.count; ++r) {
    const Name8& name = store.records[static_cast<size_t>(r)].forumName;
    const int line = FindForum(forums, name);
    TOLLIX_FUZZ_CHECK(line >= 1 && line <= forums.count);
    if (line > 1) TOLLIX_FUZZ_CHECK(forums.names[static_cast<size_t>(line)] == name);
  }

  // Every record lands on exactly one forum line, so the lines add up to the totals line.
  const Report year = BuildForumsByYear(SourcesOf(state));
  const ReportLine& totals = year.totals();
  int64_t minutes = 0, cost = 0;
  for (int k = 1; k <= forums.count; ++k) {
    const ReportLine& line = year.lines[static_cast<size_t>(k)];
    TOLLIX_FUZZ_CHECK(line.class1Minutes + line.class2Minutes == line.totalMinutes);
    TOLLIX_FUZZ_CHECK(line.class1Cost + line.class2Cost == line.totalCost);
    TOLLIX_FUZZ_CHECK(line.totalMinutes >= 0 && line.totalCost >= 0);
    minutes += line.totalMinutes;
    cost += line.totalCost;
  }
  TOLLIX_FUZZ_CHECK(minutes == totals.totalMinutes && cost == totals.totalCost);
  for (int k = 0; k <= forums.count; ++k) {
    TOLLIX_FUZZ_CHECK(FormatReportLine(year.lines[static_cast<size_t>(k)]).size() == 69);
  }

  // The other builders take part of the same records, or all of them for the months.
  const Report months = BuildMonthsForYear(SourcesOf(state));
  TOLLIX_FUZZ_CHECK(months.totals().totalMinutes == minutes && months.totals().totalCost == cost);
  TOLLIX_FUZZ_CHECK(BuildForumsForMonth(SourcesOf(state), 3).totals().totalMinutes <= minutes);
  TOLLIX_FUZZ_CHECK(BuildForumsForDay(SourcesOf(state), 15, 3).totals().totalMinutes <= minutes);

  // tollix-report's reports by year and by month or cycle of each year: every record in the
  // totals, the lines (those of calendar days) no more than them.
  for (const Report& byTime : {BuildYears(SourcesOf(state)), BuildMonthsByCycle(SourcesOf(state), 1),
                               BuildMonthsByCycle(SourcesOf(state), 15)}) {
    TOLLIX_FUZZ_CHECK(byTime.totals().totalMinutes == minutes && byTime.totals().totalCost == cost);
    int64_t lineMinutes = 0;
    for (const ReportLine& line : byTime.Lines()) lineMinutes += line.totalMinutes;
    TOLLIX_FUZZ_CHECK(lineMinutes <= minutes);
  }
  return 0;
}
