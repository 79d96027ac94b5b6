// The plans' text, CSV and JSON, the writers of their page and chart, and the table of their
// formats.
#include "tollix_report/plans_formats.h"

#include <algorithm>
#include <vector>

#include "base/escaped_text.h"
#include "tollix_report/csv_text.h"
#include "tollix_report/json_text.h"
#include "tollix_report/report_values.h"
#include "tollix_report/writer_table.h"

namespace tollix {

namespace {

std::string CycleLabel(const PlanCycle& cycle) { return DayWords(cycle.first) + " TO " + DayWords(cycle.last); }

// A row of the text: the name left-aligned in its column, the numbers right-aligned in theirs,
// two blanks apart, trailing blanks cut.
void AppendTextRow(std::string& text, std::string_view name, size_t nameWidth, const std::vector<std::string>& numbers,
                   const std::vector<size_t>& widths) {
  // The text already holds the rows before this one, so the row's own start is kept to stop the
  // trimming below from reaching into them.
  const size_t start = text.size();
  text += name;
  // Padding counts glyphs, not bytes, so a name with multi-byte characters still lines up. The min
  // keeps the unsigned subtraction from wrapping when a name is wider than the column.
  text.append(nameWidth - std::min(nameWidth, Utf8Glyphs(name)), ' ');
  for (size_t i = 0; i < numbers.size(); ++i) {
    // widths needs an entry for each number passed; numbers may be fewer than widths, and the
    // columns left over are simply not written.
    text.append(2 + widths[i] - std::min(widths[i], numbers[i].size()), ' ');
    text += numbers[i];
  }
  const size_t last = text.find_last_not_of(' ');
  // When the row is all blanks, the search finds the newline of the row before (last < start) or
  // nothing at all (npos); both cut back to start, leaving an empty line.
  text.erase(last == std::string::npos || last < start ? start : last + 1);
  text += '\n';
}

}  // namespace

// Value i belongs to kPlanFieldNames[i + 1], since the name is written apart; the text, CSV, JSON
// and page table all rely on this order.
std::array<std::string, 5> PlanLineFields(const PlanLine& line) {
  return {std::to_string(line.cycles), MinutesText(line.billedTenths), SignedCentsText(line.feeCents),
          SignedCentsText(line.cents), SignedCentsText(line.differenceCents)};
}

// The two days must stay first: PlansText takes its numbers from index 2 on, and PlansJson quotes
// the values below index 2.
std::array<std::string, 5> PlanCycleFields(const PlanCycle& cycle) {
  return {IsoDayText(cycle.first), IsoDayText(cycle.last), MinutesText(cycle.billedTenths),
          SignedCentsText(cycle.feeCents), SignedCentsText(cycle.cents)};
}

std::string PlansPeriodLabel(const PlansInput& input) {
  // A label given by the caller wins over the days, even when a period is set.
  if (!input.periodLabel.empty()) return std::string(input.periodLabel);
  if (!input.period) return "YEAR";
  return DayWords(input.period->first) + " TO " + DayWords(input.period->last);
}

std::string PlansPeriodWords(const PlansInput& input) {
  return input.period || !input.periodLabel.empty() ? PlansPeriodLabel(input) : "every record read";
}

std::string PlansFileText(const PlansInput& input) { return TextAsTyped(input.plansFile); }

// Works in two passes over the same lines: the first finds the widest entry of each column, the
// second writes the rows with those widths.
std::string PlansText(const PlansInput& input) {
  static constexpr std::string_view kHeadings[] = {"Cycles", "Billed minutes", "Fees", "Dollars", "Difference"};
  const std::vector<PlanLine>& lines = input.comparison.lines;
  size_t nameWidth = std::string_view("Plan").size();
  std::vector<size_t> widths;
  // Starting from the headings' own lengths keeps a column of short numbers at least as wide as
  // its heading.
  for (std::string_view heading : kHeadings) widths.push_back(heading.size());
  for (const PlanLine& line : lines) {
    nameWidth = std::max(nameWidth, Utf8Glyphs(line.name));
    const std::array<std::string, 5> fields = PlanLineFields(line);
    for (size_t i = 0; i < fields.size(); ++i) widths[i] = std::max(widths[i], fields[i].size());
    if (!input.byCycle) continue;
    for (const PlanCycle& cycle : line.byCycle) {
      // The 2 is the indent that the cycle rows get below; the two must change together.
      nameWidth = std::max(nameWidth, 2 + Utf8Glyphs(CycleLabel(cycle)));
      const std::array<std::string, 5> figures = PlanCycleFields(cycle);
      // A cycle has two days where a line has its count of cycles, so its figures sit one column
      // to the left: figures[2], the billed minutes, widens widths[1], and figures[4], the
      // dollars, widens widths[3].
      for (size_t i = 2; i < figures.size(); ++i) widths[i - 1] = std::max(widths[i - 1], figures[i].size());
    }
  }
  std::string text = "Plans of " + PlansFileText(input) + " and TOLLIX.CNF, " + PlansPeriodWords(input) +
                     ": cheapest first\n";
  AppendTextRow(text, "Plan", nameWidth, {kHeadings, kHeadings + std::size(kHeadings)}, widths);
  for (const PlanLine& line : lines) {
    const std::array<std::string, 5> fields = PlanLineFields(line);
    AppendTextRow(text, line.name, nameWidth, {fields.begin(), fields.end()}, widths);
    if (!input.byCycle) continue;
    for (const PlanCycle& cycle : line.byCycle) {
      const std::array<std::string, 5> figures = PlanCycleFields(cycle);
      // The empty first number leaves the Cycles column blank, and with four numbers instead of
      // five the row ends at Dollars: a cycle has no difference to show.
      AppendTextRow(text, "  " + CycleLabel(cycle), nameWidth, {"", figures[2], figures[3], figures[4]}, widths);
    }
  }
  return text;
}

std::string PlansCsv(const PlansInput& input) {
  std::string csv;
  AppendCsvHeader(csv, kPlanFieldNames);
  for (const PlanLine& line : input.comparison.lines) {
    AppendCsvText(csv, line.name);
    for (const std::string& field : PlanLineFields(line)) {
      csv += ',';
      AppendCsvField(csv, field);
    }
    csv += kCsvLineEnd;
  }
  if (!input.byCycle) return csv;
  // The blank line parts two tables whose headers differ, so a reader of the CSV must split there
  // before parsing the cycles.
  csv += kCsvLineEnd;
  AppendCsvHeader(csv, kPlanCycleFieldNames);
  for (const PlanLine& line : input.comparison.lines) {
    for (const PlanCycle& cycle : line.byCycle) {
      // The plan's name is repeated in each cycle's row, which ties the row to its plan without
      // relying on the rows around it.
      AppendCsvText(csv, line.name);
      for (const std::string& field : PlanCycleFields(cycle)) {
        csv += ',';
        AppendCsvField(csv, field);
      }
      csv += kCsvLineEnd;
    }
  }
  return csv;
}

std::string PlansJson(const PlansInput& input) {
  const PlanComparison& comparison = input.comparison;
  std::string json = "{\n  \"report\": \"plans\"";
  json += ",\n  \"period\": {\"kind\": ";
  if (input.period) {
    json += "\"period\", \"from\": " + JsonDay(input.period->first) + ", \"to\": " + JsonDay(input.period->last);
  } else {
    json += "\"year\"";
  }
  json += ", \"label\": " + JsonString(PlansPeriodLabel(input)) + ", \"years\": " + JsonYears(comparison.years) + "}";
  json += ",\n  \"setup\": " + JsonSetup(input.facts.setup);
  json += ",\n  \"plans_file\": " + JsonString(PlansFileText(input));
  json += ",\n  \"lines\": ";
  AppendJsonArray(json, comparison.lines, [&](std::string& out, const PlanLine& line) {
    // The name goes through JsonString, while the fields after it are written bare as JSON
    // numbers; a change to PlanLineFields that adds a sign or separator JSON does not allow would
    // break the output.
    out += "{\"" + std::string(kPlanFieldNames[0]) + "\": " + JsonString(line.name);
    const std::array<std::string, 5> fields = PlanLineFields(line);
    for (size_t i = 0; i < fields.size(); ++i) out += ", \"" + std::string(kPlanFieldNames[i + 1]) + "\": " + fields[i];
    if (input.byCycle) {
      out += ", \"by_cycle\": [";
      for (size_t k = 0; k < line.byCycle.size(); ++k) {
        const std::array<std::string, 5> figures = PlanCycleFields(line.byCycle[k]);
        out += k > 0 ? ", {" : "{";
        for (size_t i = 0; i < figures.size(); ++i) {
          // Figures 0 and 1 are days such as 1994-01-01, which JSON can hold only as strings; the
          // other three are numbers.
          const bool day = i < 2;
          out += (i > 0 ? ", \"" : "\"") + std::string(kPlanCycleFieldNames[i + 1]) + "\": " +
                 (day ? JsonString(figures[i]) : figures[i]);
        }
        out += '}';
      }
      out += ']';
    }
    out += '}';
  });
  json += ",\n  \"records_of_no_day\": " + std::to_string(comparison.recordsOfNoDay);
  json += JsonSourcesMember(input.facts.sources);
  json += JsonCompleteMembers(input.facts.incomplete);
  json += "\n}\n";
  return json;
}

std::string PlansHtml(const PlansInput& input) { return HtmlPage(PlansPage(input)); }

// PlansPage sets the chart on every call, even for a comparison without lines, which is what
// allows the dereference here. The temporary page lives until SvgDocument has returned its text.
std::string PlansSvg(const PlansInput& input) { return SvgDocument(*PlansPage(input).chart); }

namespace {

// Both the lookup by name and the list of names read this table, so a format added here reaches
// the two together.
constexpr NamedWriter<PlansWriter> kPlansFormats[] = {
    {"text", PlansText}, {"csv", PlansCsv}, {"json", PlansJson}, {"html", PlansHtml}, {"svg", PlansSvg},
};

}  // namespace

PlansWriter PlansWriterOf(std::string_view format) { return WriterNamed(kPlansFormats, format); }

std::string PlansFormatNames() { return WriterNames(kPlansFormats); }

std::string RecordsOfNoDayNote(int64_t records) {
  // The empty result tells callers to print no note, and returning early also keeps a negative
  // count from turning into a huge one in the unsigned cast below.
  if (records <= 0) return {};
  return Counted(static_cast<uint64_t>(records), "record", "records") + " of no calendar day " +
         (records == 1 ? "is" : "are") + " in no plan's line";
}

}  // namespace tollix
