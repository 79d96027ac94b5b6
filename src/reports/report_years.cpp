// The years of a report's records, read off their date texts in one pass.
#include "reports/report_years.h"

#include <bitset>
#include <optional>
#include <string_view>

#include "base/calendar.h"
#include "reports/record_selection.h"

namespace tollix {

namespace {

// Years -1 (the cycle of early January of year 0) to 9999, the most four digits and a cycle hold.
constexpr int kEarliestYear = -1;
constexpr size_t kYearCount = 10001;

std::vector<int> Listed(const std::bitset<kYearCount>& seen) {
  std::vector<int> years;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i]) years.push_back(static_cast<int>(i) + kEarliestYear);
  }
  return years;
}

void Mark(std::bitset<kYearCount>& seen, int year) {
  if (year >= kEarliestYear && year < kEarliestYear + static_cast<int>(kYearCount)) seen.set(static_cast<size_t>(year - kEarliestYear));
}

}  // namespace

ReportYears YearsOf(const ReportSources& sources, const Report& report) {
  const ReportRequest& request = report.request;
  const bool cycles = request.kind == ReportKind::ForumsForCycle && request.cycleDay > 1;
  std::bitset<kYearCount> years, cycleYears;
  WithSelection(request, [&](const auto& take) {
    for (const UsageRecord& record : sources.records) {
      if (!take(record)) continue;
      const std::optional<CivilDate> date = CalendarDay(std::string_view(record.dateText.data(), record.dateText.size()));
      if (!date) continue;
      Mark(years, date->year);
      if (cycles) Mark(cycleYears, CycleStart(*date, request.cycleDay).year);
    }
  });
  return {Listed(years), cycles ? Listed(cycleYears) : std::vector<int>{}};
}

}  // namespace tollix
