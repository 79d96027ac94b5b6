// The plans' writers on comparisons made by hand: the text's columns with and without the cycles,
// the CSV's and the JSON's fields, the period's labels, and names of a plans file as text in
// every format.
#include "tollix_report/plans_formats.h"

#include <gtest/gtest.h>

namespace tollix {
namespace {

// Builds one small comparison in memory, a plan and the setup's own line, and passes it with run
// facts, a file name, an optional period, a label and a cycles flag to the plans' writers. Text
// and CSV are compared whole, while JSON, HTML and SVG are searched for fragments that must or
// must not occur. The expected strings are worked out from the amounts in the fixture, so a change
// to one of those changes several tests. The last tests cover the lookup of a writer by format
// name and the note on records without a calendar day.
CivilDate Day(int year, int month, int day) { return {year, month, day}; }

// Billed time is in tenths of a minute, and fee, cents and difference are in cents, but cost is in
// ten-thousandths of a dollar. The cycles start empty, so a caller that wants cycle rows fills
// them in afterwards.
PlanLine Line(std::string name, int64_t cycles, int64_t billed, int64_t fee, int64_t cost, int64_t cents, int64_t difference) {
  return {.name = std::move(name), .cycles = cycles, .billedTenths = billed, .feeCents = fee, .cost = cost, .cents = cents,
          .differenceCents = difference, .byCycle = {}};
}

// A plan of two cycles cheaper than the setup's prices.
struct Comparison {
  Comparison() {
    // The total is fees plus cost: 1990 cents and 51000 ten-thousandths (5.10) make 2500 cents.
    // The two cycles below add up to the same figures, 1395 + 1105 = 2500.
    PlanLine plan = Line("Budget", 2, 1234, 1990, 51000, 2500, 0);
    plan.byCycle = {{Day(1994, 1, 15), Day(1994, 2, 14), 1000, 995, 40000, 1395},
                    {Day(1994, 2, 15), Day(1994, 3, 14), 234, 995, 11000, 1105}};
    // The difference is counted from the cheapest line: 3145 - 2500 = 645 cents.
    PlanLine setup = Line("TOLLIX.CNF", 2, 1200, 0, 314500, 3145, 645);
    setup.byCycle = {{Day(1994, 1, 1), Day(1994, 1, 31), 1200, 0, 314500, 3145}, {Day(1994, 2, 1), Day(1994, 2, 28), 0, 0, 0, 0}};
    comparison.lines = {plan, setup};
    comparison.years = {1994};
  }
  RunFacts Facts() const { return {setup, texts, 2, 32766, {}}; }
  PlanComparison comparison;
  SetupState setup;
  ShellTexts texts;
};

TEST(PlansFormats, TheTextInColumns) {
  const Comparison made;
  const RunFacts facts = made.Facts();
  // Without a period the heading says that every record was read, and the name column is only as
  // wide as the longest name, TOLLIX.CNF.
  EXPECT_EQ(PlansText({made.comparison, facts, "plans.toml", std::nullopt, {}, false}),
            "Plans of plans.toml and TOLLIX.CNF, every record read: cheapest first\n"
            "Plan        Cycles  Billed minutes   Fees  Dollars  Difference\n"
            "Budget           2           123.4  19.90    25.00        0.00\n"
            "TOLLIX.CNF       2           120.0   0.00    31.45        6.45\n");
  // With cycles the name column grows to the 26 characters of an indented date range. Cycle rows
  // leave Cycles and Difference blank, and Budget's second cycle keeps its end of 03-14 although
  // the period ends on 02-28.
  EXPECT_EQ(PlansText({made.comparison, facts, "plans.toml", DayPeriod{Day(1994, 1, 1), Day(1994, 2, 28)}, {}, true}),
            "Plans of plans.toml and TOLLIX.CNF, 01-01-1994 TO 02-28-1994: cheapest first\n"
            "Plan                        Cycles  Billed minutes   Fees  Dollars  Difference\n"
            "Budget                           2           123.4  19.90    25.00        0.00\n"
            "  01-15-1994 TO 02-14-1994                   100.0   9.95    13.95\n"
            "  02-15-1994 TO 03-14-1994                    23.4   9.95    11.05\n"
            "TOLLIX.CNF                       2           120.0   0.00    31.45        6.45\n"
            "  01-01-1994 TO 01-31-1994                   120.0   0.00    31.45\n"
            "  02-01-1994 TO 02-28-1994                     0.0   0.00     0.00\n");
}

TEST(PlansFormats, TheCsvAndTheJson) {
  const Comparison made;
  const RunFacts facts = made.Facts();
  const PlansInput input{made.comparison, facts, "plans.toml", DayPeriod{Day(1994, 1, 1), Day(1994, 2, 28)}, "last-year", true};
  // The cycles form a second table after a blank line, with the plan's name repeated on each row
  // and its own header.
  EXPECT_EQ(PlansCsv(input),
            "name,cycles,billed_minutes,fees,dollars,difference\n"
            "Budget,2,123.4,19.90,25.00,0.00\n"
            "TOLLIX.CNF,2,120.0,0.00,31.45,6.45\n"
            "\n"
            "name,first_day,last_day,billed_minutes,fees,dollars\n"
            "Budget,1994-01-15,1994-02-14,100.0,9.95,13.95\n"
            "Budget,1994-02-15,1994-03-14,23.4,9.95,11.05\n"
            "TOLLIX.CNF,1994-01-01,1994-01-31,120.0,0.00,31.45\n"
            "TOLLIX.CNF,1994-02-01,1994-02-28,0.0,0.00,0.00\n");
  const std::string json = PlansJson(input);
  EXPECT_NE(json.find("\"period\": {\"kind\": \"period\", \"from\": \"1994-01-01\", \"to\": \"1994-02-28\", "
                      "\"label\": \"last-year\", \"years\": [1994]}"),
            std::string::npos)
      << json;
  // Matching the text, not parsed values, also holds the amounts to two decimals: 19.90 must not
  // become 19.9.
  EXPECT_NE(json.find("{\"name\": \"Budget\", \"cycles\": 2, \"billed_minutes\": 123.4, \"fees\": 19.90, \"dollars\": "
                      "25.00, \"difference\": 0.00, \"by_cycle\": [{\"first_day\": \"1994-01-15\", \"last_day\": "
                      "\"1994-02-14\", \"billed_minutes\": 100.0, \"fees\": 9.95, \"dollars\": 13.95}, {"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"records_of_no_day\": 0,\n  \"complete\": true\n}\n"), std::string::npos) << json;
  // With no period the kind becomes "year" without from and to, and with the flag off the by_cycle
  // key is left out entirely, not written as an empty list.
  const std::string withoutCycles = PlansJson({made.comparison, facts, "plans.toml", std::nullopt, {}, false});
  EXPECT_EQ(withoutCycles.find("by_cycle"), std::string::npos);
  EXPECT_NE(withoutCycles.find("\"period\": {\"kind\": \"year\", \"label\": \"YEAR\", \"years\": [1994]}"), std::string::npos);
}

// Plan names of a plans file that a spreadsheet would run or that markup reads as markup, a long
// one, and a file name with a control byte: each format shows them as text.
TEST(PlansFormats, NamesOfThePlansFileAreText) {
  Comparison made;
  made.comparison.lines[0].name = "=SUM(1)";
  made.comparison.lines.push_back(Line("<script>alert(1)</script> & a long name", 0, 0, 0, 0, 9000, 6500));
  const RunFacts facts = made.Facts();
  const PlansInput input{made.comparison, facts, "my\aplans.toml", std::nullopt, {}, false};
  const std::string csv = PlansCsv(input);
  // The leading apostrophe makes a spreadsheet take the cell as text instead of a formula.
  EXPECT_NE(csv.find("\n\"'=SUM(1)\",2,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\n<script>alert(1)</script> & a long name,0,"), std::string::npos) << csv;
  const std::string json = PlansJson(input);
  // The bell byte is shown as a backslash and an "a", and JSON then doubles that backslash. The
  // text format further down shows it single.
  EXPECT_NE(json.find("\"plans_file\": \"my\\\\aplans.toml\""), std::string::npos) << json;
  // JSON keeps the name unchanged, without the CSV's apostrophe.
  EXPECT_NE(json.find("{\"name\": \"=SUM(1)\""), std::string::npos) << json;
  for (const std::string& page : {PlansHtml(input), PlansSvg(input)}) {
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find('\a'), std::string::npos);
    // The SVG must pass this too, so the whole name has to stand somewhere besides its shortened
    // chart label.
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; a long name"), std::string::npos);  // in full
  }
  // The chart's label is cut to 16 characters, its first 15 and an ellipsis.
  EXPECT_NE(PlansSvg(input).find(">&lt;script&gt;alert(1\u2026</text>"), std::string::npos);
  EXPECT_EQ(PlansText(input).find("Plans of my\\aplans.toml"), 0u);
}

TEST(PlansFormats, TheFormatsThatHaveOneAndTheNote) {
  EXPECT_EQ(PlansWriterOf("CSV"), &PlansCsv);
  EXPECT_EQ(PlansWriterOf("html"), &PlansHtml);
  // A format without a plans writer gives null, so a caller must check the result before calling
  // it.
  EXPECT_EQ(PlansWriterOf("print"), nullptr);
  EXPECT_EQ(PlansFormatNames(), "text, csv, json, html or svg");
  // Zero gives an empty note; one and three differ in both noun and verb.
  EXPECT_EQ(RecordsOfNoDayNote(0), "");
  EXPECT_EQ(RecordsOfNoDayNote(1), "1 record of no calendar day is in no plan's line");
  EXPECT_EQ(RecordsOfNoDayNote(3), "3 records of no calendar day are in no plan's line");
}

}  // namespace
}  // namespace tollix
