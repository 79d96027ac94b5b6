// The parts of the JSON of tollix-report that its outputs share: strings, the setup, a report
// line, days and the "complete" members, in the layout of the reports' JSON.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/calendar.h"
#include "model/report.h"
#include "model/setup.h"
#include "tollix_report/report_input.h"

namespace tollix {

// The UTF-8 text as a JSON string: quotes and backslashes escaped, control bytes as \u00XX.
std::string JsonString(std::string_view text);
// "1994-03-15" (IsoDayText) as a JSON string.
std::string JsonDay(const CivilDate& date);
// The setup's bauds, rates and free forums: {"baud1": 2400, "rate1": 12.800, ...}.
std::string JsonSetup(const SetupState& setup);
// A line of a report with the CSV's field names: {"name": ..., "class1_minutes": ..., ...}.
std::string JsonReportLine(const std::string& name, const ReportLine& line);
// The years as a JSON array of numbers: [1993, 1994].
std::string JsonYears(std::span<const int> years);
// ",\n  \"sources\": [...]": with several directories, each one's directory as typed, its records,
// those counted once and its setup; empty for none.
std::string JsonSourcesMember(std::span<const ReportSource> sources);
// The members after the others: ",\n  \"complete\": true", or false and the causes.
std::string JsonCompleteMembers(std::span<const std::string> incomplete);

// Items one a line, two blanks in from the member that holds them, appended to the output.
template <typename Items, typename Append>
void AppendJsonArray(std::string& json, const Items& items, Append append, std::string_view indent = "  ") {
  json += '[';
  bool first = true;
  for (const auto& item : items) {
    json += first ? "\n" : ",\n";
    json += indent;
    json += "  ";
    append(json, item);
    first = false;
  }
  if (!first) {
    json += '\n';
    json += indent;
  }
  json += ']';
}

}  // namespace tollix
