// The comparison of the plans in each format of tollix-report that has it (text, csv, json, html
// and svg): pure functions of the comparison, what was asked and the run's facts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tollix_report/page.h"
#include "tollix_report/plan_pricing.h"
#include "tollix_report/run_facts.h"

namespace tollix {

struct PlansInput {
  const PlanComparison& comparison;
  const RunFacts& facts;
  std::string_view plansFile;       // as the command line names it
  std::optional<DayPeriod> period;  // as asked; none: every record
  // The period's label as the command line's form of it gives it ("MAR 1994"); empty: that of
  // its days, "MM-DD-YYYY TO MM-DD-YYYY" ("YEAR" without a period).
  std::string_view periodLabel;
  bool byCycle = false;  // --by-cycle: each line's cycles (PlanLine::byCycle) are shown
};

using PlansWriter = std::string (*)(const PlansInput&);

// The CSV header's names of a line and the JSON's keys of each line, in this order; and those of
// a line's cycle.
inline constexpr std::array<std::string_view, 6> kPlanFieldNames = {"name",    "cycles",  "billed_minutes",
                                                                    "fees",    "dollars", "difference"};
inline constexpr std::array<std::string_view, 6> kPlanCycleFieldNames = {"name", "first_day", "last_day",
                                                                         "billed_minutes", "fees", "dollars"};
// A line's values after its name, as CSV and JSON write them: "3", "123.4", "29.85", "45.67",
// "1.45".
std::array<std::string, 5> PlanLineFields(const PlanLine& line);
// A cycle's values after the line's name, as CSV and JSON write them: "1994-01-01",
// "1994-01-31", "45.0", "9.95", "15.00".
std::array<std::string, 5> PlanCycleFields(const PlanCycle& cycle);

// The period as the outputs name it: its label ("YEAR" without a period); and in words, for a
// person ("MAR 1994", "every record read").
std::string PlansPeriodLabel(const PlansInput& input);
std::string PlansPeriodWords(const PlansInput& input);
// The plans file's name as the outputs write it: as given when it is plain UTF-8 text, else as a
// message escapes it.
std::string PlansFileText(const PlansInput& input);

// For a person: what was compared, then a line a plan, cheapest first, in columns (cycles, billed
// minutes, fees, dollars, the difference to the cheapest); with the cycles, each plan's below it.
std::string PlansText(const PlansInput& input);
// The header and a row a line; with the cycles, a blank line, their header and a row a cycle of
// each line, in the lines' order.
std::string PlansCsv(const PlansInput& input);
// One object: "report": "plans", the period, the setup, the plans file, the lines (each with its
// cycles when asked), the records of no calendar day, and "complete".
std::string PlansJson(const PlansInput& input);
// The page: what was compared, the setup, the lines' table (and the cycles'), and the plans
// ranked as bars of their fees and time.
PageContent PlansPage(const PlansInput& input);
std::string PlansHtml(const PlansInput& input);
// The page's chart alone.
std::string PlansSvg(const PlansInput& input);

// The writer of the format of that name as -f names it ("text", "csv", "json", "html", "svg"),
// in any case; nullptr for a format that has no comparison (print, chart).
PlansWriter PlansWriterOf(std::string_view format);
// The formats that have one, as a message lists them: "text, csv, json, html or svg".
std::string PlansFormatNames();

// The note for standard error (without "tollix-report: note: ") when records of no calendar day
// were left out of every line: "2 records of no calendar day are in no plan's line"; empty for
// none.
std::string RecordsOfNoDayNote(int64_t records);

}  // namespace tollix
