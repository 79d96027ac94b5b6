// The years of a report's records, read off their date texts in one pass.
#include "reports/report_years.h"

#include <bitset>
#include <cstdint>
#include <cstring>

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
    uint32_t marked = 0;  // the year digits last marked: a record of them can add no year
    for (const UsageRecord& record : sources.records) {
      const DayText& date = record.dateText;
      uint32_t digits;
      std::memcpy(&digits, date.data(), sizeof digits);
      if (!cycles && digits == marked) continue;
      if (!take(record) || !selection::IsCalendarDate(date)) continue;
      marked = digits;
      const int year = selection::DigitPair(date, 0) * 100 + selection::DigitPair(date, 2);
      Mark(years, year);
      if (!cycles) continue;
      // January's days before the cycle day are of the cycle that starts in December before.
      const bool early = selection::DigitPair(date, selection::kMonthAt) == 1 &&
                         selection::DigitPair(date, selection::kMonthAt + 2) < request.cycleDay;
      Mark(cycleYears, early ? year - 1 : year);
    }
  });
  return {Listed(years), cycles ? Listed(cycleYears) : std::vector<int>{}};
}

}  // namespace tollix
