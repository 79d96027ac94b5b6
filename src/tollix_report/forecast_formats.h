// The forecast of a billing cycle in each format of tollix-report that has it (text, csv, json,
// html and svg): pure functions of the forecast and the run's facts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "tollix_report/forecast.h"
#include "tollix_report/page.h"
#include "tollix_report/run_facts.h"

namespace tollix {

struct ForecastInput {
  const Forecast& forecast;
  const RunFacts& facts;
  bool zeros = false;  // --zeros: with the forums' lines, those without minutes too
};

using ForecastWriter = std::string (*)(const ForecastInput&);

// The CSV header's names and the JSON's keys of the forecast's figures, in this order.
inline constexpr std::array<std::string_view, 9> kForecastFieldNames = {
    "first_day", "last_day", "days_gone", "days_left", "dollars", "projected_dollars",
    "left", "daily_allowance", "limit_reached_on"};
// Their values, as CSV and JSON write them ("1994-03-01", "15", "45.67", "-5.00"); none where the
// forecast has no value (no limit, no allowance, the limit not reached in the cycle).
std::array<std::optional<std::string>, 9> ForecastFields(const Forecast& forecast);

// For a person: the cycle's first and last days, the days gone and left, the minutes and dollars
// so far, the dollars at this pace; with a limit what is left, the daily allowance and the day
// the limit is reached (or that it is not in this cycle); with the forums' lines, the forums
// report of the days so far as its text shows it, after a blank line.
std::string ForecastText(const ForecastInput& input);
// The header and the figures' row (an empty field for none); with the forums' lines, a blank
// line and the forums report of the days so far as its CSV gives it.
std::string ForecastCsv(const ForecastInput& input);
// One object: "report": "forecast", the period (the cycle), the setup, the figures (null for
// none), the limit when there is one, the forums' lines and totals when asked, and "complete".
std::string ForecastJson(const ForecastInput& input);
// The page: the figures in words, the setup, the figures' table (and the forums' lines), and a
// chart of the dollars so far and at this pace against the limit.
PageContent ForecastPage(const ForecastInput& input);
std::string ForecastHtml(const ForecastInput& input);
// The page's chart alone.
std::string ForecastSvg(const ForecastInput& input);

// The writer of the format of that name as -f names it ("text", "csv", "json", "html", "svg"),
// in any case; nullptr for a format that has no forecast (print, chart).
ForecastWriter ForecastWriterOf(std::string_view format);
// The formats that have one, as a message lists them: "text, csv, json, html or svg".
std::string ForecastFormatNames();

// The line for standard error (without "tollix-report: ") of a forecast over its limit: the
// dollars so far over it (status 1), "at this pace $P is over the limit of $L" (status 6); empty
// for any other.
std::string ForecastLimitMessage(const Forecast& forecast);

}  // namespace tollix
