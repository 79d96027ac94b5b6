// The page of the plans: what was compared, the setup, the lines' table (the CSV's values) and
// each line's cycles when asked, and the plans ranked as bars of their fees and their time.
#include <algorithm>

#include "tollix_report/plans_formats.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// A label's room in the chart: the longest name's glyphs, from 8 to 16; a longer name is cut.
constexpr size_t kFewestLabelGlyphs = 8;
constexpr size_t kMostLabelGlyphs = 16;

// The name cut to its first glyphs and an ellipsis when it is longer than the room.
std::string Label(const std::string& name) {
  if (Utf8Glyphs(name) <= kMostLabelGlyphs) return name;
  size_t at = 0;
  for (size_t glyphs = 0; at < name.size(); ++at) {
    if ((name[at] & 0xC0) != 0x80 && glyphs++ == kMostLabelGlyphs - 1) break;
  }
  return name.substr(0, at) + "\u2026";
}

PageTable LinesTable(const std::vector<PlanLine>& lines) {
  PageTable table;
  table.caption = "Each plan's billing cycles, billed minutes, fees, dollars and difference to the cheapest, "
                  "cheapest first";
  table.columns = {{"Plan", false, {}},   {"Cycles", true, {}}, {"Billed minutes", true, "Min"},
                   {"Fees", true, {}},    {"Dollars", true, {}}, {"Difference", true, "Diff"}};
  for (const PlanLine& line : lines) {
    std::vector<std::string> cells{line.name};
    for (std::string& field : PlanLineFields(line)) cells.push_back(std::move(field));
    table.rows.push_back(std::move(cells));
  }
  return table;
}

PageTable CyclesTable(const std::vector<PlanLine>& lines) {
  PageTable table;
  table.caption = "The billing cycles of each plan, in the order of the plans";
  table.columns = {{"Plan", false, {}},          {"First day", false, {}}, {"Last day", false, {}},
                   {"Billed minutes", true, "Min"}, {"Fees", true, {}},   {"Dollars", true, {}}};
  for (const PlanLine& line : lines) {
    for (const PlanCycle& cycle : line.byCycle) {
      std::vector<std::string> cells{line.name};
      for (std::string& field : PlanCycleFields(cycle)) cells.push_back(std::move(field));
      table.rows.push_back(std::move(cells));
    }
  }
  return table;
}

// A bar a line, cheapest first, in two parts: the fees and the time.
Chart PlansChart(const PlansInput& input) {
  const std::vector<PlanLine>& lines = input.comparison.lines;
  Chart chart;
  chart.shape = ChartShape::Bars;
  chart.title = "Dollars of each plan, cheapest first";
  chart.series = {"Fees", "Time"};
  size_t longest = kFewestLabelGlyphs;
  for (const PlanLine& line : lines) {
    longest = std::max(longest, std::min(Utf8Glyphs(line.name), kMostLabelGlyphs));
    const std::string more = line.differenceCents == 0
                                 ? ", the cheapest"
                                 : ", " + DollarsOfCents(line.differenceCents) + " more than the cheapest";
    chart.items.push_back({Label(line.name),
                           {line.feeCents * 100, line.cost},
                           line.name + ": " + DollarsOfCents(line.cents) + " (fees " + DollarsOfCents(line.feeCents) +
                               ", time " + DollarsOfCents(CentsOf(line.cost)) + ")" + more,
                           ""});
  }
  chart.labelGlyphs = static_cast<int>(longest);
  chart.description = "A bar for each plan of " + PlansFileText(input) + " and for TOLLIX.CNF, the setup's own prices, " +
                      "cheapest first, as long as its dollars, in two parts: its fees and its time.";
  if (!lines.empty()) {
    chart.description += " The cheapest: " + lines.front().name + ", " + DollarsOfCents(lines.front().cents) + ".";
  }
  return chart;
}

}  // namespace

PageContent PlansPage(const PlansInput& input) {
  const PlanComparison& comparison = input.comparison;
  PageContent page;
  page.heading = "Plans compared: " + PlansFileText(input) + ", " + PlansPeriodWords(input);
  page.title = "TOLLIX: " + page.heading;
  page.dateLine = MadeOnLine(input.facts.texts);
  page.notes = ReadingPageNotes(input.facts.incomplete);
  if (const std::string note = RecordsOfNoDayNote(comparison.recordsOfNoDay); !note.empty()) {
    page.notes.push_back(note + ".");
  }
  page.facts = {{"Period", PlansPeriodWords(input)}, {"Plans file", PlansFileText(input)}};
  if (!comparison.lines.empty()) {
    const PlanLine& cheapest = comparison.lines.front();
    page.facts.push_back({"Cheapest", cheapest.name + ", " + DollarsOfCents(cheapest.cents)});
  }
  for (PageFact& fact : SetupPageFacts(input.facts)) page.facts.push_back(std::move(fact));
  page.table = LinesTable(comparison.lines);
  if (input.byCycle) page.moreTables.push_back(CyclesTable(comparison.lines));
  page.chart = PlansChart(input);
  return page;
}

}  // namespace tollix
