// Comparing a report's lines with a limit in dollars.
#include "tollix_report/report_limit.h"

#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// The cents a line shows: ten-thousandths of a dollar rounded, half a cent up, as DollarsText.
int64_t ShownCents(int64_t cost) { return cost > 0 ? (cost + 50) / 100 : 0; }

}  // namespace

LimitCheck CheckLimit(const Report& report, int64_t limitCents) {
  LimitCheck check{.cents = limitCents, .over = {}};
  const auto compare = [&](const ReportLine& line, std::string name) {
    if (ShownCents(line.totalCost) > limitCents) check.over.push_back({std::move(name), DollarsText(line.totalCost)});
  };
  if (IsForumReport(report.request.kind)) {
    compare(report.totals(), std::string(kTotalsRowName));
  } else {
    for (const ReportLine& line : report.Lines()) compare(line, NameText(line.name));
  }
  return check;
}

std::string CentsText(int64_t cents) {
  std::string digits = std::to_string(cents < 0 ? 0 : cents);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  digits.insert(digits.size() - 2, 1, '.');
  return digits;
}

std::string OverLimitMessage(const LineOverLimit& line, int64_t limitCents) {
  return line.name + " $" + line.dollars + " is over the limit of $" + CentsText(limitCents);
}

}  // namespace tollix
