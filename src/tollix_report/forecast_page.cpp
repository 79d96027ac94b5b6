// The page of the forecast: the cycle and its figures in words, the setup, the figures' table
// (the CSV's values) and the forums' lines when asked, and a chart of the dollars so far and at
// this pace against the limit.
#include <algorithm>

#include "tollix_report/forecast_formats.h"
#include "tollix_report/report_page.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

std::string CycleWords(const Forecast& forecast) { return DayWords(forecast.first) + " to " + DayWords(forecast.last); }

// The limit in words: what is left, the allowance, and when it is reached.
std::string LimitWords(const Forecast& forecast) {
  std::string words = DollarsOfCents(*forecast.limitCents) + "; ";
  if (forecast.leftCents < 0) {
    words += DollarsOfCents(-forecast.leftCents) + " over it";
  } else {
    words += DollarsOfCents(forecast.leftCents) + " left";
  }
  if (forecast.dailyAllowanceCents) words += ", " + DollarsOfCents(*forecast.dailyAllowanceCents) + " a day";
  if (!forecast.limitReachedOn) return words + "; not reached in this cycle at this pace";
  return words + (forecast.status == 1 ? "; passed on " : "; reached on ") + DayWords(*forecast.limitReachedOn) +
         (forecast.status == 1 ? "" : " at this pace");
}

// The figures as the CSV gives them, a row each, named in words.
PageTable FiguresTable(const Forecast& forecast) {
  static constexpr const char* kWords[] = {"First day",    "Last day",          "Days gone",
                                           "Days left",    "Dollars so far",    "Dollars at this pace",
                                           "Left",         "Daily allowance",   "Limit reached on"};
  PageTable table;
  table.caption = "The forecast's figures, as its CSV gives them (an empty value: none)";
  table.columns = {{"Figure", false, {}}, {"Value", true, {}}};
  const std::array<std::optional<std::string>, 9> fields = ForecastFields(forecast);
  for (size_t i = 0; i < fields.size(); ++i) table.rows.push_back({kWords[i], fields[i].value_or("")});
  return table;
}

// The forums' lines of the days so far, as the page of a forums report has them.
PageTable ForumsTable(const Report& report, const SetupState& setup, bool zeros) {
  return LinesTable("Minutes and dollars so far of " + std::string(zeros ? "every forum" : "each forum with minutes") +
                        ", in the order of the screen, and the totals",
                    "Forum", setup, ShownLines(report, zeros), report.totals());
}

// Two bars: the dollars so far, and at this pace those so far and the rest to the cycle's end;
// the limit as a line across.
Chart ForecastChart(const Forecast& forecast) {
  Chart chart;
  chart.shape = ChartShape::Bars;
  chart.labelGlyphs = 12;
  chart.title = "Dollars so far and at this pace, " + CycleWords(forecast);
  chart.series = {"Spent so far", "At this pace to the cycle's end"};
  const int64_t projected = forecast.projectedCents * 100;
  const int64_t rest = std::max<int64_t>(projected - forecast.cost, 0);
  chart.items.push_back({"So far", {forecast.cost, 0},
                         "So far: " + DollarsOfCents(forecast.cents) + " in " +
                             Counted(static_cast<uint64_t>(forecast.daysGone), "day", "days"),
                         ""});
  chart.items.push_back({"At this pace", {forecast.cost, rest},
                         "At this pace: " + DollarsOfCents(forecast.projectedCents) + " in the cycle's " +
                             std::to_string(forecast.days) + " days",
                         ""});
  chart.description = "A bar of the dollars spent so far, " + DollarsOfCents(forecast.cents) + ", and a bar of the dollars at " +
                      "the cycle's end at this pace, " + DollarsOfCents(forecast.projectedCents) + ", in two parts: so far and " +
                      "the rest.";
  if (forecast.limitCents) {
    chart.mark = *forecast.limitCents * 100;
    chart.markLabel = "limit " + DollarsOfCents(*forecast.limitCents);
    chart.description += " The dashed line is the limit, " + DollarsOfCents(*forecast.limitCents) + ".";
  }
  return chart;
}

}  // namespace

PageContent ForecastPage(const ForecastInput& input) {
  const Forecast& forecast = input.forecast;
  PageContent page;
  page.heading = "Forecast of the billing cycle " + CycleWords(forecast);
  page.title = "TOLLIX: " + page.heading;
  page.dateLine = MadeOnLine(input.facts.texts);
  page.notes = ReadingPageNotes(input.facts.incomplete);
  page.facts = {
      {"Billing cycle", CycleWords(forecast) + " (" + std::to_string(forecast.days) + " days)"},
      {"Today", DayWords(AddDays(forecast.first, forecast.daysGone - 1)) + ": day " + std::to_string(forecast.daysGone) +
                    ", " + Counted(static_cast<uint64_t>(forecast.daysLeft), "day", "days") + " left"},
      {"So far", DollarsOfCents(forecast.cents) + " for " + MinutesText(forecast.minutes) + " minutes"},
      {"At this pace", DollarsOfCents(forecast.projectedCents) + " by " + DayWords(forecast.last)},
  };
  if (forecast.limitCents) page.facts.push_back({"Limit", LimitWords(forecast)});
  for (PageFact& fact : SetupPageFacts(input.facts)) page.facts.push_back(std::move(fact));
  page.table = FiguresTable(forecast);
  if (forecast.byForum) page.moreTables.push_back(ForumsTable(*forecast.byForum, input.facts.setup, input.zeros));
  page.chart = ForecastChart(forecast);
  return page;
}

}  // namespace tollix
