// Comparing a report's lines with a limit in dollars.
#include "tollix_report/report_limit.h"

#include "tollix_report/report_values.h"

namespace tollix {

LimitCheck CheckLimit(const Report& report, int64_t limitCents) {
  LimitCheck check{.cents = limitCents, .over = {}};
  const auto compare = [&](const ReportLine& line, std::string name) {
    // Whole cents are compared, so a line is over from one cent above: with a limit of 15000, a
    // cost of 15000 passes and 15001 is kept, with its name and its dollars as text.
    if (CentsOf(line.totalCost) > limitCents) check.over.push_back({std::move(name), DollarsText(line.totalCost)});
  };
  if (IsForumReport(report.request.kind)) {
    compare(report.totals(), std::string(kTotalsRowName));
  } else {
    for (const ReportLine& line : report.Lines()) compare(line, NameText(line.name));
  }
  return check;
}

// A negative amount is shown as zero dollars: -250 goes on as 0, and 15000 as it is.
std::string CentsText(int64_t cents) { return SignedCentsText(cents < 0 ? 0 : cents); }

std::string OverLimitMessage(const LineOverLimit& line, int64_t limitCents) {
  return line.name + " $" + line.dollars + " is over the limit of $" + CentsText(limitCents);
}

}  // namespace tollix
