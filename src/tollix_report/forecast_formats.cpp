// The forecast's text, CSV and JSON, the writers of its page and chart, and the table of its
// formats.
#include "tollix_report/forecast_formats.h"

#include <algorithm>
#include <vector>

#include "tollix_report/csv_text.h"
#include "tollix_report/json_text.h"
#include "tollix_report/report_values.h"
#include "tollix_report/text_lines.h"
#include "tollix_report/writer_table.h"

namespace tollix {

namespace {

// daysGone counts today itself, so one is taken off: a cycle from the 10th with 5 days gone gives
// the 14th.
CivilDate Today(const Forecast& forecast) { return AddDays(forecast.first, forecast.daysGone - 1); }

// The text's lines: a term, then its words, in two columns.
struct TextLine {
  // Not owned: the terms are string literals, which outlive every line.
  const char* term;
  std::string words;
};

// The first five lines stand for every forecast; those about the limit follow only when one was
// given. ForecastText lays them out in columns.
std::vector<TextLine> ForecastLines(const Forecast& forecast) {
  std::vector<TextLine> lines = {
      {"Billing cycle", DayWords(forecast.first) + " to " + DayWords(forecast.last) + ", " +
                            Counted(static_cast<uint64_t>(forecast.days), "day", "days")},
      {"Days gone", std::to_string(forecast.daysGone) + ", today (" + DayWords(Today(forecast)) + ") included"},
      {"Days left", std::to_string(forecast.daysLeft)},
      {"So far", MinutesText(forecast.minutes) + " minutes, " + DollarsOfCents(forecast.cents)},
      {"At this pace", DollarsOfCents(forecast.projectedCents) + " at the cycle's end"},
  };
  if (!forecast.limitCents) return lines;
  lines.push_back({"Limit", DollarsOfCents(*forecast.limitCents)});
  // Spending exactly the limit leaves 0 and is not called over, in step with the status, which
  // needs more than the limit.
  lines.push_back({"Left", DollarsOfCents(forecast.leftCents) + (forecast.leftCents < 0 ? ", over the limit" : "")});
  std::string allowance;
  // Rounded down by the forecast: 2000 cents left over 7 days give 285 a day. With fewer cents
  // left than days it is 0, which is still an allowance and not "none".
  if (forecast.dailyAllowanceCents) {
    allowance = DollarsOfCents(*forecast.dailyAllowanceCents) + " a day for the " +
                (forecast.daysLeft == 1 ? std::string("day") : Counted(static_cast<uint64_t>(forecast.daysLeft), "day", "days")) + " left";
  } else {
    // Both reasons can hold at once; on the cycle's last day the missing days are named, even when
    // the money is gone too.
    allowance = forecast.daysLeft == 0 ? "none: no day of the cycle is left" : "none: nothing is left";
  }
  lines.push_back({"Daily allowance", allowance});
  std::string reached = "not in this cycle, at this pace";
  // The day has two meanings, told apart by the status: with 1 it is a day already past or today,
  // otherwise one foreseen. With 3000 cents after 10 of 30 days and a limit of 5000, day 16 comes
  // to 4800 and day 17 to 5100, so day 17 is shown.
  if (forecast.limitReachedOn) {
    reached = DayWords(*forecast.limitReachedOn) +
              (forecast.status == 1 ? ": the dollars so far are over the limit" : ", at this pace");
  }
  lines.push_back({"Limit reached", reached});
  return lines;
}

// The period of the JSON: the cycle from its first to its last day, the day it starts on, its
// label as the forums report of the cycle has it, and the years of its records so far.
std::string JsonCycle(const Forecast& forecast, const ShellTexts& texts) {
  // A cycle day is at most 28, a day that every month has, so the first day's number gives it
  // back.
  const int cycleDay = forecast.first.day;
  const std::string label = cycleDay == 1 ? texts.monthNames[static_cast<size_t>(forecast.first.month)] + " " +
                                                std::to_string(forecast.first.year)
                                          : DayWords(forecast.first) + " TO " + DayWords(forecast.last);
  return "{\"kind\": \"period\", \"from\": " + JsonDay(forecast.first) + ", \"to\": " + JsonDay(forecast.last) +
         ", \"cycle_day\": " + std::to_string(cycleDay) + ", \"label\": " + JsonString(label) +
         ", \"years\": " + JsonYears(forecast.years) + "}";
}

}  // namespace

// The order is a contract: the CSV and the JSON pair each position with the same one in
// kForecastFieldNames, and ForecastJson knows the days by position. An empty optional becomes an
// empty CSV field or a JSON null.
std::array<std::optional<std::string>, 9> ForecastFields(const Forecast& forecast) {
  std::array<std::optional<std::string>, 9> fields = {
      IsoDayText(forecast.first),
      IsoDayText(forecast.last),
      std::to_string(forecast.daysGone),
      std::to_string(forecast.daysLeft),
      SignedCentsText(forecast.cents),
      SignedCentsText(forecast.projectedCents),
      std::nullopt,
      std::nullopt,
      std::nullopt,
  };
  // leftCents is a plain 0 without a limit, so the limit has to be tested, or the output would
  // claim that nothing is left.
  if (forecast.limitCents) fields[6] = SignedCentsText(forecast.leftCents);
  if (forecast.dailyAllowanceCents) fields[7] = SignedCentsText(*forecast.dailyAllowanceCents);
  if (forecast.limitReachedOn) fields[8] = IsoDayText(*forecast.limitReachedOn);
  return fields;
}

std::string ForecastText(const ForecastInput& input) {
  // The terms' column as wide as the longest term, with a limit or without.
  constexpr size_t width = std::string_view("Daily allowance").size();
  const std::vector<TextLine> lines = ForecastLines(input.forecast);
  std::string text;
  for (const TextLine& line : lines) {
    text += line.term;
    // Two blanks follow the longest term: "Daily allowance" gets 2 and "Limit" 12. No term may
    // exceed width + 2, since the unsigned count would wrap round.
    text.append(width + 2 - std::string_view(line.term).size(), ' ');
    text += line.words;
    text += '\n';
  }
  if (input.forecast.byForum) text += "\n" + TextReportLines(*input.forecast.byForum, input.facts.texts, input.zeros);
  return text;
}

std::string ForecastCsv(const ForecastInput& input) {
  std::string csv;
  AppendCsvHeader(csv, kForecastFieldNames);
  const std::array<std::optional<std::string>, 9> fields = ForecastFields(input.forecast);
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) csv += ',';
    // A missing value still has its comma, so the row keeps nine columns; without a limit it ends
    // in three commas.
    if (fields[i]) AppendCsvField(csv, *fields[i]);
  }
  csv += kCsvLineEnd;
  // A blank line parts the two tables, as the second has its own header and different columns.
  if (input.forecast.byForum) csv += kCsvLineEnd + CsvReportLines(*input.forecast.byForum, input.zeros);
  return csv;
}

std::string ForecastJson(const ForecastInput& input) {
  const Forecast& forecast = input.forecast;
  // Each later member starts with its own comma and line end, so this one has to come first.
  std::string json = "{\n  \"report\": \"forecast\"";
  json += ",\n  \"period\": " + JsonCycle(forecast, input.facts.texts);
  json += ",\n  \"setup\": " + JsonSetup(input.facts.setup);
  const std::array<std::optional<std::string>, 9> fields = ForecastFields(forecast);
  for (size_t i = 0; i < fields.size(); ++i) {
    // The first day, the last day and the day the limit is reached are quoted; the other fields
    // are numbers and go in bare.
    const bool day = i == 0 || i == 1 || i == 8;
    json += ",\n  \"" + std::string(kForecastFieldNames[i]) + "\": ";
    json += !fields[i] ? "null" : day ? JsonString(*fields[i]) : *fields[i];
  }
  // Without a limit this member is left out altogether, unlike the fields above, which stay as
  // null.
  if (forecast.limitCents) json += ",\n  \"limit\": {\"dollars\": " + SignedCentsText(*forecast.limitCents) + "}";
  if (forecast.byForum) {
    json += ",\n  \"lines\": ";
    AppendJsonArray(json, ShownLines(*forecast.byForum, input.zeros),
                    [](std::string& out, const ReportLine* line) { out += JsonReportLine(NameText(line->name), *line); });
    json += ",\n  \"totals\": " + JsonReportLine(std::string(kTotalsRowName), forecast.byForum->totals());
  }
  // No comma is added here, so whatever these two calls return has to bring its own.
  json += JsonSourcesMember(input.facts.sources);
  json += JsonCompleteMembers(input.facts.incomplete);
  json += "\n}\n";
  return json;
}

std::string ForecastHtml(const ForecastInput& input) { return HtmlPage(ForecastPage(input)); }

// The chart alone, taken from the same page the HTML is made of, so ForecastPage has to set one
// for every forecast.
std::string ForecastSvg(const ForecastInput& input) { return SvgDocument(*ForecastPage(input).chart); }

namespace {

// Both the lookup by name and the list of names read this table, so a new format needs its entry
// only here.
constexpr NamedWriter<ForecastWriter> kForecastFormats[] = {
    {"text", ForecastText}, {"csv", ForecastCsv}, {"json", ForecastJson}, {"html", ForecastHtml}, {"svg", ForecastSvg},
};

}  // namespace

ForecastWriter ForecastWriterOf(std::string_view format) { return WriterNamed(kForecastFormats, format); }

std::string ForecastFormatNames() { return WriterNames(kForecastFormats); }

// Empty when there is no limit or the status is 0. Status 1 quotes the cents so far, status 6 the
// projection: 3000 cents in 10 of 30 days is within a limit of 5000, but the message gives the
// 9000 projected.
std::string ForecastLimitMessage(const Forecast& forecast) {
  if (!forecast.limitCents) return {};
  const std::string limit = " is over the limit of " + DollarsOfCents(*forecast.limitCents);
  if (forecast.status == 1) return "so far " + DollarsOfCents(forecast.cents) + limit;
  if (forecast.status == 6) return "at this pace " + DollarsOfCents(forecast.projectedCents) + limit;
  return {};
}

}  // namespace tollix
