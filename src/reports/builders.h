// The report builders: which records a report takes and which line each goes to, into one
// report value with its label and named lines.
#pragma once

#include <array>
#include <string>

#include "model/ingest_state.h"
#include "model/report.h"
#include "model/setup.h"
#include "model/shell_texts.h"

namespace tollix {

// What every report is built from. Building reads it and writes nothing.
struct ReportSources {
  RecordView records;
  const ForumTable& forums;
  const SetupState& setup;
  const std::array<std::string, 13>& monthNames;  // index 1 to 12
};
inline ReportSources SourcesOf(const IngestState& ingest, const SetupState& setup, const ShellTexts& texts) {
  return {HeldRecords(ingest.store), ingest.forums, setup, texts.monthNames};
}
// The sources in a state that holds the members of those names: the program's state, and
// tollix-report's run.
template <typename State>
ReportSources SourcesOf(const State& state) {
  return SourcesOf(state.ingest, state.setup, state.texts);
}

// Lines 1 to count of the report take their names: the forum table's entries for a forum report,
// the month names padded to 8 for the months report; line 0 keeps "Total...". Sets count.
void NameReportLines(Report& report, const ForumTable& forums, const std::array<std::string, 13>& monthNames);

// The one way to ask for a report, from the main menu and from tollix-report alike.
Report BuildReport(const ReportSources& sources, const ReportRequest& request);

Report BuildForumsByYear(const ReportSources& sources);
Report BuildForumsForMonth(const ReportSources& sources, int month);
Report BuildForumsForDay(const ReportSources& sources, int day, int month);
Report BuildMonthsForYear(const ReportSources& sources);
// Forums from one day to another, both included: every record whose date text is a calendar day
// between the two. An open side (kOpenDay) is settled first, as SettledRequest settles it.
Report BuildForumsForPeriod(const ReportSources& sources, const DayText& from, const DayText& to);
// Forums for the cycle of the month that starts on cycleDay (1-28) and ends the day before it
// in the next month; a cycle of day 1 is the calendar month.
Report BuildForumsForCycle(const ReportSources& sources, int month, int cycleDay);
// One line for each cycle of the year, named after the month it starts in; records of no cycle
// count in the totals alone.
Report BuildMonthsByCycle(const ReportSources& sources, int cycleDay);

// The request with a period's open side settled: from the earliest, or to the latest, calendar
// day among the store's date texts, but never past the other side (a period without records runs
// from that side's day to itself). Other requests come back as they are. A built report holds
// its request settled.
ReportRequest SettledRequest(const ReportSources& sources, const ReportRequest& request);

// The step after a report is built from the store: the records it priced keep the minutes they
// were priced for, their negative minutes set to 0, as "TOLLIX.CUM" then gets them.
void ZeroNegativeMinutes(UsageStore& store, const Report& report);

}  // namespace tollix
