// A report's label and its places.
#include "reports/report_label.h"

#include "base/numbers.h"

namespace tollix {

namespace {

constexpr size_t kTitleLabelAt = 64;  // columns 65 to 73 of the print title line
constexpr size_t kTitleLabelWidth = 9;
constexpr std::string_view kYearLabel = "YEAR";
constexpr std::string_view kPeriodTitleLabel = "PERIOD";
constexpr std::string_view kCycleTitleLabel = "CYCLE";

std::string MonthName(const std::array<std::string, 13>& monthNames, int month) {
  if (month < 1 || month > 12) return {};
  return monthNames[static_cast<size_t>(month)];
}

// "MM-DD-YYYY", the program's own form of a date.
std::string ProgramDate(const DayText& day) {
  return std::string{day[4], day[5], '-', day[6], day[7], '-', day[0], day[1], day[2], day[3]};
}

// "MM-DD TO MM-DD": the cycle of the month from its day cycleDay to the day before it in the
// next month; a cycle of day 1 is the calendar month and keeps the month's name.
std::string CycleLabel(const std::array<std::string, 13>& monthNames, int month, int cycleDay) {
  if (cycleDay <= 1 || cycleDay > 28 || month < 1 || month > 12) return MonthName(monthNames, month);
  const auto twoDigits = [](int value) { return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; };
  const int next = month == 12 ? 1 : month + 1;
  return twoDigits(month) + "-" + twoDigits(cycleDay) + " TO " + twoDigits(next) + "-" + twoDigits(cycleDay - 1);
}

// A period named by a year, a year's month or one day: "1994", "MAR 1994", "03-15-1994"; by its
// days otherwise.
std::string PeriodFormLabel(const ReportRequest& request, const std::array<std::string, 13>& monthNames) {
  const DayText& from = request.from;
  switch (request.form) {
    case PeriodForm::Year: return std::string(from.data(), 4);
    case PeriodForm::Month:
      return MonthName(monthNames, (from[4] - '0') * 10 + (from[5] - '0')) + " " + std::string(from.data(), 4);
    case PeriodForm::Day: return ProgramDate(from);
    case PeriodForm::Days: break;
  }
  return ProgramDate(request.from) + " TO " + ProgramDate(request.to);
}

// A label too long for the print title's nine columns: the whole of it goes on the printed
// heading's second line.
bool LongLabel(const Report& report) { return report.label.size() > kTitleLabelWidth; }

}  // namespace

std::string PeriodLabel(const ReportRequest& request, const std::array<std::string, 13>& monthNames) {
  switch (request.kind) {
    case ReportKind::ForumsForMonth: return MonthName(monthNames, request.month);
    case ReportKind::ForumsForDay:
      return MonthName(monthNames, request.month) + " " + PaddedNumberField(request.day, kMask3);
    case ReportKind::ForumsForPeriod: return PeriodFormLabel(request, monthNames);
    case ReportKind::ForumsForCycle: return CycleLabel(monthNames, request.month, request.cycleDay);
    case ReportKind::MonthsOfYears:
      if (!OverEveryRecord(request)) return PeriodFormLabel(request, monthNames);
      break;
    case ReportKind::ForumsByYear:
    case ReportKind::MonthsForYear:
    case ReportKind::Years: break;
  }
  return std::string(kYearLabel);
}

std::string_view ScreenLabel(const Report& report) {
  switch (report.request.kind) {
    case ReportKind::ForumsForMonth:
    case ReportKind::ForumsForDay:
    case ReportKind::ForumsForPeriod:
    case ReportKind::ForumsForCycle: return report.label;
    case ReportKind::MonthsOfYears:
      if (!OverEveryRecord(report.request)) return report.label;
      break;
    case ReportKind::ForumsByYear:
    case ReportKind::MonthsForYear:
    case ReportKind::Years: break;
  }
  return {};
}

std::string PrintTitle(const Report& report, std::string_view titleLine) {
  std::string_view label = report.label;
  if (LongLabel(report)) label = report.request.cycleDay > 1 ? kCycleTitleLabel : kPeriodTitleLabel;
  std::string title(titleLine);
  for (size_t i = 0; i < kTitleLabelWidth && kTitleLabelAt + i < title.size(); ++i) {
    title[kTitleLabelAt + i] = i < label.size() ? label[i] : ' ';
  }
  return title;
}

std::string_view PrintedLabelLine(const Report& report) {
  return LongLabel(report) ? std::string_view(report.label) : std::string_view{};
}

const std::string& ColumnHeading(const ShellTexts& texts, ReportKind kind) {
  // tollix-report's own kind: the months' heading with the column named for years.
  static const std::string kYearColumns = "Year           Min      $          Min        $          Min      $";
  if (kind == ReportKind::Years) return kYearColumns;
  return texts.headingLines[IsForumReport(kind) ? heading::kForumColumns : heading::kMonthColumns];
}

}  // namespace tollix
