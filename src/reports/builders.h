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
// The same for a request that also says how the period was named (its form, for the label) and
// the billing day it was counted from.
Report BuildForumsForPeriod(const ReportSources& sources, const ReportRequest& request);
// Forums for the cycle of the month that starts on cycleDay (1-28) and ends the day before it
// in the next month; a cycle of day 1 is the calendar month.
Report BuildForumsForCycle(const ReportSources& sources, int month, int cycleDay);
// A line for each month of each year, or with a cycleDay of 2 to 28 each billing cycle by the
// month it starts in, named "MAR 1994", in time order: over the period asked (both days included,
// its records of calendar days), from its first month or cycle to its last; or with both sides
// open over every record, from the first that holds records to the last, where a record of no
// calendar day counts in the totals alone. Over every record in calendar months, records of one
// year (or none) are the program's months report, built as BuildMonthsForYear builds it.
Report BuildMonthsOfYears(const ReportSources& sources, const ReportRequest& request);
// Over every record, one line for each billing cycle (cycleDay 2-28), as BuildMonthsOfYears.
Report BuildMonthsByCycle(const ReportSources& sources, int cycleDay);
// A line for each year from the first that holds records of calendar days to the last, named
// "1994"; a record of no calendar day counts in the totals alone.
Report BuildYears(const ReportSources& sources);

// The request with a period's open side settled: from the earliest, or to the latest, calendar
// day among the store's date texts, but never past the other side (a period without records runs
// from that side's day to itself). Other requests come back as they are, and so do the months of
// the years over every record (both sides open). A built report holds its request settled.
ReportRequest SettledRequest(const ReportSources& sources, const ReportRequest& request);

// The step after a report is built from the store: the records it priced keep the minutes they
// were priced for, their negative minutes set to 0, as "TOLLIX.CUM" then gets them.
void ZeroNegativeMinutes(UsageStore& store, const Report& report);

}  // namespace tollix
