// The pages of the built reports and of the record listing: the period in words, the setup, the
// table of the CSV's numbers and the chart of the dollars.
#include "tollix_report/report_page.h"

#include <algorithm>

#include "base/escaped_text.h"
#include "model/shell_texts.h"
#include "reports/report_label.h"
#include "tollix_report/record_values.h"
#include "tollix_report/report_values.h"
#include "tollix_report/run_facts.h"
#include "tollix_report/year_notes.h"

namespace tollix {

namespace {

// How each kind names itself: the heading and the period in words, where {label} is the
// report's label and {day} the first day of its billing months.
struct KindWords {
  // WordsOf compares this field only for the rows of kKindWords. The single constants after the
  // table are picked by the request's other fields, so their kind is not looked at.
  ReportKind kind;
  const char* heading;
  // May hold the same {label} and {day} as the heading; Filled puts the values in when the page is
  // built.
  const char* period;
};
// One row a kind, for the requests whose kind alone settles the words. The MonthsOfYears row
// serves a named period in calendar months. The first row is also what WordsOf falls back on, so
// its place matters.
constexpr KindWords kKindWords[] = {
    {ReportKind::ForumsByYear, "By forum for the year", "the year: every record read"},
    {ReportKind::ForumsForMonth, "By forum for {label}", "{label} of every year in the logs"},
    {ReportKind::ForumsForDay, "By forum for {label}", "{label} of every year in the logs"},
    {ReportKind::ForumsForPeriod, "By forum for {label}", "{label}, both days included"},
    {ReportKind::ForumsForCycle, "By forum for the billing month {label}",
     "{label}: the billing month that starts on day {day}"},
    {ReportKind::MonthsForYear, "By month for the year", "the year: every record read, a line a month"},
    {ReportKind::MonthsOfYears, "By month for {label}", "{label}, a line a month"},
    {ReportKind::Years, "By year", "every record read, a line a year"},
};
// The months of the years over every record, and billing months.
constexpr KindWords kEveryMonth = {ReportKind::MonthsOfYears, "By month of each year",
                                   "every record read, a line for each month of each year"};
constexpr KindWords kEveryCycle = {ReportKind::MonthsOfYears, "By billing month of each year",
                                   "every record read, a line a billing month, each from day {day}"};
// The heading leaves the cycle day to the period text, so a page that shows only the heading does
// not tell where the billing months start.
constexpr KindWords kCyclesOfPeriod = {ReportKind::MonthsOfYears, "By billing month for {label}",
                                       "{label}, a line a billing month, each from day {day}"};
// A period named by a year, a month of a year or a day, which its label says whole.
constexpr KindWords kNamedPeriod = {ReportKind::ForumsForPeriod, "By forum for {label}", "{label}"};

// Picks the words by kind, then by cycle day and period form where one kind has several wordings.
// MonthsOfYears with cycle day 15 gives kEveryCycle over every record and kCyclesOfPeriod over a
// named period; with cycle day 1 and a named period it falls through to the table. The reference
// is to a constant of this file, so callers may keep it.
const KindWords& WordsOf(const ReportRequest& request) {
  if (request.kind == ReportKind::MonthsOfYears) {
    // Cycle day 1 is the plain calendar month, so the billing wording starts at 2.
    if (OverEveryRecord(request)) return request.cycleDay > 1 ? kEveryCycle : kEveryMonth;
    if (request.cycleDay > 1) return kCyclesOfPeriod;
  }
  // A period given as days goes on to the table instead, where the words add that both days are
  // included.
  if (request.kind == ReportKind::ForumsForPeriod && request.form != PeriodForm::Days) return kNamedPeriod;
  for (const KindWords& words : kKindWords) {
    if (words.kind == request.kind) return words;
  }
  // A kind without a row gets the words of the whole year, so a new ReportKind needs its own row
  // above.
  return kKindWords[0];
}

// What the lines of a kind are: a forum's, a month's (or a billing month's) or a year's.
struct LineKind {
  std::string what;
  std::string heading;  // of the table's first column
  // LinesPage also reads from this whether the lines are forums: Bars turns on the free marks and
  // leaves out the limit line.
  ChartShape shape;
};
// Kinds that are neither Years nor forum reports count as months, billing months among them.
LineKind LinesOf(ReportKind kind) {
  if (kind == ReportKind::Years) return {"year", "Year", ChartShape::Columns};
  if (IsForumReport(kind)) return {"forum", "Forum", ChartShape::Bars};
  return {"month", "Month", ChartShape::Columns};
}

// The label in UTF-8 with its runs of blanks as one: "MAR 5".
std::string LabelWords(const Report& report) {
  std::string words;
  for (char c : Cp437ToUtf8(report.label)) {
    // Drops a blank at the start or after another blank, so "  MAR  5" becomes "MAR 5". Going byte
    // by byte is right for UTF-8, since no byte of a longer character equals a blank.
    if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += c;
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  return words;
}

// Puts the report's label and cycle day into a text of KindWords: with cycle day 15, "starts on
// day {day}" becomes "starts on day 15".
std::string Filled(std::string text, const Report& report) {
  const auto replace = [&](std::string_view key, const std::string& value) {
    // The search starts again from the front after each replacement, so a value must not contain
    // its own key or the loop would not end.
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  };
  replace("{label}", LabelWords(report));
  replace("{day}", std::to_string(report.request.cycleDay));
  return text;
}

std::string Dollars(int64_t cost) { return "$" + DollarsText(cost); }

// The period, the years of its records, the two classes, the free forums and the records read
// (and with several directories, each of them).
std::vector<PageFact> SetupFacts(const FormatInput& input, const std::string& period) {
  // The order here is the order on the page. The callers append "In all" and "Limit" after these.
  std::vector<PageFact> facts = {
      {"Period", period},
      {"Years", input.years.empty() ? "none" : YearList({input.years.begin(), input.years.end()})},
  };
  for (PageFact& fact : SetupPageFacts(input.setup, input.recordCount, input.recordLimit, input.sources)) {
    facts.push_back(std::move(fact));
  }
  return facts;
}


// "$150.00; over it: Total $155.14", "$200.00; no line is over it".
std::string LimitWords(const LimitCheck& limit) {
  std::string words = "$" + CentsText(limit.cents) + "; ";
  if (limit.over.empty()) return words + "no line is over it";
  words += "over it: ";
  for (size_t i = 0; i < limit.over.size(); ++i) {
    if (i > 0) words += ", ";
    words += limit.over[i].name + " $" + limit.over[i].dollars;
  }
  return words;
}

}  // namespace

// The group widths 1 + 2 + 2 + 2 must equal the seven columns built below: the heading and three
// pairs. The lines are shown as given and the totals are not summed from them, so leaving out
// lines without minutes does not change the totals row.
PageTable LinesTable(std::string caption, std::string heading, const SetupState& setup,
                     std::span<const ReportLine* const> lines, const ReportLine& totals) {
  PageTable table;
  table.caption = std::move(caption);
  table.groups = {{"", 1}, {BaudText(setup.baud1) + " baud", 2}, {BaudText(setup.baud2) + " baud", 2}, {"Total", 2}};
  table.columns = {{std::move(heading), false, {}}};
  for (int group = 0; group < 3; ++group) {
    table.columns.push_back({"Minutes", true, "Min"});
    table.columns.push_back({"Dollars", true, "$"});
  }
  // Lines and totals share this one row builder, so their cells stand under the same columns.
  // LineNumbers has to give minutes then dollars for each group, in the order of table.groups.
  const auto row = [](std::string name, const ReportLine& line) {
    std::vector<std::string> cells{std::move(name)};
    for (std::string& number : LineNumbers(line)) cells.push_back(std::move(number));
    return cells;
  };
  for (const ReportLine* line : lines) table.rows.push_back(row(NameText(line->name), *line));
  table.totals = row(std::string(kTotalsRowName), totals);
  return table;
}

namespace {

// The page of a built report whose lines are of the kind given: the facts, the table of the CSV's
// numbers and the chart of each line's dollars.
PageContent LinesPage(const FormatInput& input, const LineKind& kind) {
  const Report& report = input.report;
  const bool byForum = kind.shape == ChartShape::Bars;
  const KindWords& words = WordsOf(report.request);
  const std::string& what = kind.what;
  // Table and chart both run over this list, so each row of the table has its bar or column. With
  // zeros off, both leave out the same lines.
  const std::vector<const ReportLine*> lines = ShownLines(report, input.zeros);
  const ReportLine& totals = report.totals();

  PageContent page;
  page.heading = Filled(words.heading, report);
  page.title = "TOLLIX: " + page.heading;
  page.dateLine = MadeOnLine(input.texts);
  page.notes = ReadingPageNotes(input.incomplete);
  page.facts = SetupFacts(input, Filled(words.period, report));
  page.facts.push_back({"In all", Dollars(totals.totalCost) + " for " + MinutesText(totals.totalMinutes) + " minutes"});
  if (input.limit != nullptr) page.facts.push_back({"Limit", LimitWords(*input.limit)});

  const std::string class1 = BaudText(input.setup.baud1) + " baud";
  page.table = LinesTable(std::string("Minutes and dollars of ") + (input.zeros ? "every " : "each ") + what +
                              (input.zeros ? "" : " with minutes") + ", in the order of the screen, and the totals",
                          kind.heading, input.setup, lines, totals);

  Chart chart;
  chart.shape = kind.shape;
  // The program's reports of every record are "the year"; the others' name their period.
  const bool every = report.request.kind == ReportKind::ForumsByYear || report.request.kind == ReportKind::MonthsForYear;
  const std::string_view period = ScreenLabel(report);
  // Three cases in order: the two kinds over the whole year, then an empty screen label, which
  // reads "Dollars by month, every year", then the label itself.
  chart.title = "Dollars by " + what + ", " + (every ? "the year" : period.empty() ? "every year" : LabelWords(report));
  chart.series = {"Class 1: " + class1, "Class 2: " + BaudText(input.setup.baud2) + " and others"};
  // Stays null when no line is shown, which the description below tests before it names a line.
  const ReportLine* most = nullptr;
  for (const ReportLine* line : lines) {
    const std::string name = NameText(line->name);
    // Only forum lines can be free, since the names of months and years are not forums. A blank
    // name is not marked even if the free list has a blank entry.
    const bool free = byForum && line->name != kBlankName &&
                      std::find(input.setup.freeForums.begin(), input.setup.freeForums.end(), line->name) !=
                          input.setup.freeForums.end();
    // The two values stand in the order of chart.series, class 1 and then class 2; swapping one
    // without the other would mislabel the parts.
    chart.items.push_back({name,
                           {line->class1Cost, line->class2Cost},
                           name + ": " + Dollars(line->totalCost) + (free ? ", a free forum" : "") + " (class 1 " +
                               Dollars(line->class1Cost) + ", class 2 " + Dollars(line->class2Cost) + ")",
                           free ? "free" : ""});
    // The strict comparison keeps the first of equal lines: with costs 500, 900 and 900 the second
    // line is named.
    if (most == nullptr || line->totalCost > most->totalCost) most = line;
  }
  chart.description = std::string(byForum ? "A bar" : "A column") + " for each " + what + " of the table, " +
                      (byForum ? "as long as" : "as tall as") + " its dollars, in two parts: class 1 (" + class1 +
                      ") and class 2 (" + BaudText(input.setup.baud2) + " and every other baud).";
  // When the highest cost is zero no line stands out, so the sentence is left out.
  if (most != nullptr && most->totalCost > 0) {
    chart.description += " The most: " + NameText(most->name) + ", " + Dollars(most->totalCost) + ".";
  }
  chart.description += " In all " + Dollars(totals.totalCost) + ".";
  if (!byForum && input.limit != nullptr) {
    // Costs are in ten-thousandths of a dollar and the limit is in cents, hence the factor:
    // $150.00 is 15000 cents and is marked at 1500000. A forum chart has no mark, but its page
    // still has the "Limit" fact.
    chart.mark = input.limit->cents * 100;
    chart.markLabel = "limit $" + CentsText(input.limit->cents);
    chart.description += " The dashed line is the limit, $" + CentsText(input.limit->cents) + ".";
  }
  page.chart = std::move(chart);
  return page;
}

}  // namespace

PageContent ReportPage(const FormatInput& input) { return LinesPage(input, LinesOf(input.report.request.kind)); }

// Shares the facts of the lines' pages but sets neither a chart nor a "Limit" fact.
PageContent RecordsPage(const FormatInput& input) {
  const Report& report = input.report;
  PageContent page;
  // This kind covers all records read, so the heading names the year instead of a label.
  const bool year = report.request.kind == ReportKind::ForumsByYear;
  page.heading = year ? "Every record of the year" : "The records of " + LabelWords(report);
  page.title = "TOLLIX: " + page.heading;
  page.dateLine = MadeOnLine(input.texts);
  page.notes = ReadingPageNotes(input.incomplete);
  page.facts = SetupFacts(input, Filled(WordsOf(report.request).period, report));
  // Summed from the listed records, not taken from the report's totals: records --forum narrows
  // the listing but not the report, and "In all" has to agree with the table under it.
  int64_t minutes = 0;
  int64_t cost = 0;
  for (const ListedRecord& listed : input.records) {
    // Negative minutes or cost count as zero: minutes of 10, -1 and 5 add up to 15.
    minutes += std::max<int64_t>(listed.priced.minutes, 0);
    cost += std::max<int64_t>(listed.priced.cost, 0);
  }
  page.facts.push_back({"In all", std::to_string(input.records.size()) +
                                      (input.records.size() == 1 ? " record, $" : " records, $") +
                                      DollarsToTheTenThousandth(cost) + " for " + MinutesText(minutes) + " minutes"});

  PageTable& table = page.table;
  table.caption = "Each record of the period in the order of TOLLIX.CUM (by forum, date and time), priced as the "
                  "reports price it";
  table.rowHeadings = false;
  // These eight columns must keep the order and number of the fields from RecordFields, which fill
  // the rows below by position. The flag marks the columns of numbers.
  for (const auto& [heading, number] : {std::pair{"Date", false}, {"Time", false}, {"Forum", false}, {"Baud", true},
                                        {"Class", true}, {"Free", false}, {"Minutes", true}, {"Dollars", true}}) {
    table.columns.push_back({heading, number, {}});
  }
  table.rows.reserve(input.records.size());
  for (const ListedRecord& listed : input.records) {
    const std::array<std::string, 8> fields = RecordFields(listed);
    table.rows.emplace_back(fields.begin(), fields.end());
  }
  return page;
}

}  // namespace tollix
