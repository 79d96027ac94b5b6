// Building the requested report with the program's own builders, and the one it lacks: forums
// for any period.
#include "export/report_build.h"

#include <algorithm>

#include "ingest/forum_table.h"
#include "reports/builders.h"
#include "reports/pricing.h"
#include "reports/viewer.h"

namespace tollix {

namespace {

constexpr size_t kTitleLabelAt = 64;  // columns 65 to 73 of the print title line
constexpr size_t kTitleLabelWidth = 9;
constexpr std::string_view kPeriodTitleLabel = "PERIOD";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "MM-DD-YYYY", the program's own form of a date.
std::string ProgramDate(const DayText& day) {
  return std::string{day[4], day[5], '-', day[6], day[7], '-', day[0], day[1], day[2], day[3]};
}

}  // namespace

void BuildForumsForPeriod(ProgramState& state, const DayText& from, const DayText& to) {
  std::string& title = state.texts.headingLines[heading::kPrintTitle];
  for (size_t i = 0; i < kTitleLabelWidth && kTitleLabelAt + i < title.size(); ++i) {
    title[kTitleLabelAt + i] = i < kPeriodTitleLabel.size() ? kPeriodTitleLabel[i] : ' ';
  }
  const std::string label = ProgramDate(from) + " TO " + ProgramDate(to);
  state.texts.headingLines[heading::kReportLabelRow] = label;
  state.console.PutText(label, 2, 1, state.display.colours.emphasis);

  ClearReportLines(state.reports);
  const UsageStore& store = state.ingest.store;
  const size_t held = store.RecordsHeld();
  for (size_t r = 1; r <= held; ++r) {
    const DayText& date = store.records[r].dateText;
    if (!std::all_of(date.begin(), date.end(), IsDigit) || date < from || to < date) continue;
    AddUsage(state, static_cast<int>(r), FindForum(state.ingest.forums, store.records[r].forumName));
  }
}

void BuildRequestedReport(ProgramState& state, const ReportRequest& request) {
  // As the main menu does before each report: rows 2 to 25 cleared, the column heading chosen.
  state.console.ClearBox(2, 1, 25, 80, state.display.colours.normal);
  const bool byForum = request.command != ReportCommand::Months;
  state.menu.reportByForum = byForum;
  state.texts.headingLines[heading::kColumnHeading] =
      state.texts.headingLines[byForum ? heading::kForumColumns : heading::kMonthColumns];
  if (!byForum) {
    BuildMonthsForYear(state);
  } else if (request.period) {
    BuildForumsForPeriod(state, request.from, request.to);
  } else if (request.day != 0) {
    BuildForumsForDay(state, request.day, request.month);
  } else if (request.month != 0) {
    BuildForumsForMonth(state, request.month);
  } else {
    BuildForumsByYear(state);
  }
  NameReportLines(state);
}

std::string ScreenLabel(const ProgramState& state) {
  std::string row = state.console.screen.RowText(2);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

}  // namespace tollix
