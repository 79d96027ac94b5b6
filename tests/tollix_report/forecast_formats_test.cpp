// The forecast's writers on forecasts made by hand: the figures of each state of a limit in
// every format, the line for standard error, and names from the logs and the setup as text.
#include "tollix_report/forecast_formats.h"
#include "tollix_report/report_values.h"

#include <gtest/gtest.h>

#include "reports/pricing.h"
#include "reports/report_fixtures.h"

namespace tollix {
namespace {

CivilDate Day(int year, int month, int day) { return {year, month, day}; }

// March 1994 on its 15th: $13.59 so far, $28.09 at this pace.
Forecast March15() {
  Forecast forecast;
  forecast.first = Day(1994, 3, 1);
  forecast.last = Day(1994, 3, 31);
  forecast.days = 31;
  forecast.daysGone = 15;
  forecast.daysLeft = 16;
  // Minutes are held in tenths: 444 comes out as "44.4 minutes".
  forecast.minutes = 444;
  // Cost is held a hundred times finer than cents: 135900 here is the 1359 cents of the next
  // field.
  forecast.cost = 135900;
  forecast.cents = 1359;
  // The whole cycle at the pace so far, rounded to the cent: 1359 * 31 / 15 = 2808.6, so 2809.
  forecast.projectedCents = 2809;
  forecast.years = {1994};
  return forecast;
}

// Owns the setup and the texts that the facts are made from, so a test keeps it alive as long as
// it uses them.
struct Texts {
  SetupState setup;
  ShellTexts texts;
  RunFacts Facts() const { return {setup, texts, 109, 32766, {}}; }
};

TEST(ForecastFormats, EachStateOfTheLimit) {
  const struct {
    const char* what;
    // All in cents. Left is the limit less the 1359 so far, and the allowance is that over the
    // days left, rounded down: 3641 / 16 = 227.56 gives 227. With nothing left or no day left
    // there is no allowance.
    std::optional<int64_t> limit, left, allowance;
    // The day on which the even pace passes the limit: at 1359 / 15 = 90.6 cents a day, 2000 is
    // passed on day 23, while 5000 would take 56 days, more than the cycle has.
    std::optional<CivilDate> reached;
    int status;
    int daysLeft;
    const char* csvRow;
    // The three texts are null where there is no limit, since the text format then has no such
    // lines.
    const char* leftText;
    const char* allowanceText;
    const char* reachedText;
  } cases[] = {
      {"no limit", std::nullopt, 0, std::nullopt, std::nullopt, 0, 16, "1994-03-01,1994-03-31,15,16,13.59,28.09,,,",
       nullptr, nullptr, nullptr},
      {"under it, and not reached in the cycle", 5000, 3641, 227, std::nullopt, 0, 16,
       "1994-03-01,1994-03-31,15,16,13.59,28.09,36.41,2.27,", "Left             $36.41\n",
       "Daily allowance  $2.27 a day for the 16 days left\n", "Limit reached    not in this cycle, at this pace\n"},
      {"reached at this pace", 2000, 641, 40, Day(1994, 3, 23), 6, 16,
       "1994-03-01,1994-03-31,15,16,13.59,28.09,6.41,0.40,1994-03-23", "Left             $6.41\n",
       "Daily allowance  $0.40 a day for the 16 days left\n", "Limit reached    03-23-1994, at this pace\n"},
      {"over it so far", 1000, -359, std::nullopt, Day(1994, 3, 12), 1, 16,
       "1994-03-01,1994-03-31,15,16,13.59,28.09,-3.59,,1994-03-12", "Left             -$3.59, over the limit\n",
       "Daily allowance  none: nothing is left\n",
       "Limit reached    03-12-1994: the dollars so far are over the limit\n"},
      {"the last day: no day left", 5000, 3641, std::nullopt, std::nullopt, 0, 0,
       "1994-03-01,1994-03-31,15,0,13.59,28.09,36.41,,", "Left             $36.41\n",
       "Daily allowance  none: no day of the cycle is left\n", "Limit reached    not in this cycle, at this pace\n"},
  };
  const Texts texts;
  const RunFacts facts = texts.Facts();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Forecast forecast = March15();
    // Only the days left change from case to case; the last-day case still has 15 days gone and
    // $28.09, as the writers show the figures they are given.
    forecast.daysLeft = c.daysLeft;
    forecast.limitCents = c.limit;
    forecast.leftCents = c.left.value_or(0);
    forecast.dailyAllowanceCents = c.allowance;
    forecast.limitReachedOn = c.reached;
    forecast.status = c.status;
    const std::string csv = ForecastCsv({forecast, facts});
    // Compared whole: all nine columns stay in the header without a limit, their fields left
    // empty, and no forum rows follow because byForum is not set.
    EXPECT_EQ(csv, "first_day,last_day,days_gone,days_left,dollars,projected_dollars,left,daily_allowance,"
                   "limit_reached_on\n" + std::string(c.csvRow) + "\n");
    const std::string json = ForecastJson({forecast, facts});
    EXPECT_NE(json.find(c.limit ? "\"limit\": {\"dollars\": " : "\"complete\""), std::string::npos);
    // The closing quote keeps "limit_reached_on" from matching. Without a limit the key is absent
    // altogether, not null.
    EXPECT_EQ(json.find("\"limit\""), c.limit ? json.find("\"limit\": {") : std::string::npos);
    // Unlike the limit, this key is there in every case, as null when there is no allowance.
    EXPECT_NE(json.find(c.allowance ? "\"daily_allowance\": " + SignedCentsText(*c.allowance)
                                    : std::string("\"daily_allowance\": null")),
              std::string::npos);
    const std::string text = ForecastText({forecast, facts});
    EXPECT_NE(text.find("So far           44.4 minutes, $13.59\n"), std::string::npos) << text;
    EXPECT_NE(text.find("At this pace     $28.09 at the cycle's end\n"), std::string::npos) << text;
    for (const char* line : {c.leftText, c.allowanceText, c.reachedText}) {
      if (line != nullptr) {
        EXPECT_NE(text.find(line), std::string::npos) << text;
      }
    }
    if (!c.limit) {
      EXPECT_EQ(text.find("Limit"), std::string::npos) << text;
    }
  }
}

TEST(ForecastFormats, TheLineForStandardError) {
  Forecast forecast = March15();
  EXPECT_EQ(ForecastLimitMessage(forecast), "");
  // $28.09 is already over this limit, yet the line stays empty until the status is set: the
  // status decides, not a comparison of the figures.
  forecast.limitCents = 2000;
  EXPECT_EQ(ForecastLimitMessage(forecast), "");
  forecast.status = 6;
  EXPECT_EQ(ForecastLimitMessage(forecast), "at this pace $28.09 is over the limit of $20.00");
  forecast.limitCents = 1000;
  forecast.status = 1;
  EXPECT_EQ(ForecastLimitMessage(forecast), "so far $13.59 is over the limit of $10.00");
}

TEST(ForecastFormats, TheFormatsThatHaveOne) {
  // Names are matched in any case of letters; a name without a forecast writer gives null.
  EXPECT_EQ(ForecastWriterOf("TEXT"), &ForecastText);
  EXPECT_EQ(ForecastWriterOf("Svg"), &ForecastSvg);
  EXPECT_EQ(ForecastWriterOf("print"), nullptr);
  EXPECT_EQ(ForecastWriterOf("chart"), nullptr);
  EXPECT_EQ(ForecastFormatNames(), "text, csv, json, html or svg");
}

// A forum of the logs and a free forum of the setup whose names a spreadsheet would run, or that
// markup reads as markup: each format shows them as text.
TEST(ForecastFormats, NamesOfTheLogsAndTheSetupAreText) {
  Texts texts;
  texts.setup.freeForums[0] = testkit::NameOf("<SCRIPT>");
  Forecast forecast = March15();
  forecast.limitCents = 2000;
  Report forums;
  forums.request = {.kind = ReportKind::ForumsForPeriod, .from = {'1', '9', '9', '4', '0', '3', '0', '1'},
                    .to = {'1', '9', '9', '4', '0', '3', '1', '5'}};
  ClearReportLines(forums.lines);
  forums.count = 2;
  forums.lines[1].name = testkit::NameOf("=SUM(1)");
  forums.lines[2].name = testkit::NameOf("A&B");
  for (size_t k : {size_t{1}, size_t{2}, size_t{0}}) forums.lines[k].totalMinutes += k == 0 ? 20 : 10;
  forecast.byForum = forums;
  const RunFacts facts = texts.Facts();

  const std::string csv = ForecastCsv({forecast, facts});
  // CSV alone puts a ' before the name; JSON and text below show it as it is.
  EXPECT_NE(csv.find("\n\"'=SUM(1)\",0.0,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("\n=SUM"), std::string::npos) << csv;
  const std::string json = ForecastJson({forecast, facts});
  // The bracket right after the name shows that the unfilled places of the setup are not listed.
  EXPECT_NE(json.find("\"free_forums\": [\"<SCRIPT>\"]"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"name\": \"=SUM(1)\""), std::string::npos) << json;
  for (const std::string& page : {ForecastHtml({forecast, facts}), ForecastSvg({forecast, facts})}) {
    EXPECT_EQ(page.find("<SCRIPT>"), std::string::npos);
    EXPECT_EQ(page.find("A&B"), std::string::npos);
  }
  // The escaped names must be there too, or a page that left them out would pass the checks above.
  const std::string html = ForecastHtml({forecast, facts});
  EXPECT_NE(html.find("&lt;SCRIPT&gt;"), std::string::npos);
  EXPECT_NE(html.find("A&amp;B"), std::string::npos);
  EXPECT_NE(ForecastText({forecast, facts}).find("\n=SUM(1) "), std::string::npos);
}

}  // namespace
}  // namespace tollix
