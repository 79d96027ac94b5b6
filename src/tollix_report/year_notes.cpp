// The notes on months and days that count several years together.
#include "tollix_report/year_notes.h"

#include <cstdio>

namespace tollix {

namespace {

// "1994-03", "1994-03-05": the period that takes the month, or the day, of that year alone.
std::string OneYearsForm(int year, int month, int day) {
  // The longest result fits: three ints of up to 11 characters, two dashes and the terminating
  // null take 36 bytes.
  char text[40];
  if (day > 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d", year, month);
  }
  return text;
}

}  // namespace

// The last separator is " and ", so 1993, 1994, 1995 gives "1993, 1994 and 1995"; one year stands
// alone and an empty list gives an empty string.
std::string YearList(const std::vector<int>& years) {
  std::string list;
  for (size_t i = 0; i < years.size(); ++i) {
    if (i > 0) list += i + 1 == years.size() ? " and " : ", ";
    list += std::to_string(years[i]);
  }
  return list;
}

std::optional<std::string> MixedYearsNote(const Report& report, const ReportYears& years,
                                          const std::array<std::string, 13>& monthNames) {
  const ReportRequest& request = report.request;
  // A cycle day of 1 or less counts as the calendar month, so it is judged by years.years, not
  // cycleYears.
  const bool month = request.kind == ReportKind::ForumsForMonth ||
                     (request.kind == ReportKind::ForumsForCycle && request.cycleDay <= 1);
  const bool day = request.kind == ReportKind::ForumsForDay;
  const bool cycles = request.kind == ReportKind::ForumsForCycle && request.cycleDay > 1;
  // This must precede the lookup in monthNames, which the month indexes directly.
  if (request.month < 1 || request.month > 12) return std::nullopt;
  const std::string& name = monthNames[static_cast<size_t>(request.month)];
  if (cycles && years.cycleYears.size() > 1) {
    return "note: " + name + ": the cycles of " + YearList(years.cycleYears) + " are counted together; give " +
           OneYearsForm(years.cycleYears.back(), request.month, 0) + " for one cycle";
  }
  // A cycle request with fewer than two cycle years also ends here, as month and day are both
  // false for it.
  if (!(month || day) || years.years.size() < 2) return std::nullopt;
  const std::string named = day ? name + " " + std::to_string(request.day) : name;
  // The size check above keeps back() valid; a day of 0 makes OneYearsForm leave the day out.
  return "note: " + named + " holds records of " + YearList(years.years) + "; give " +
         OneYearsForm(years.years.back(), request.month, day ? request.day : 0) + " for one year";
}

}  // namespace tollix
