// The JSON format of a built report and of the record listing, for scripts.
#include <cstdio>

#include "base/escaped_text.h"
#include "tollix_report/json_text.h"
#include "tollix_report/record_values.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// "1994-03-05" from "19940305".
std::string IsoDay(const DayText& day) {
  std::string text(day.data(), 4);
  text += '-';
  text.append(day.data() + 4, 2);
  text += '-';
  text.append(day.data() + 6, 2);
  return text;
}

// The period: its kind and what it needs, the billing day when one was asked, the label and the
// years of its records.
std::string PeriodObject(const Report& report, std::span<const int> years) {
  const ReportRequest& request = report.request;
  const std::string cycleDay = request.cycleDay > 0 ? ", \"cycle_day\": " + std::to_string(request.cycleDay) : "";
  const std::string days = "\"period\", \"from\": " + JsonString(IsoDay(request.from)) + ", \"to\": " + JsonString(IsoDay(request.to));
  std::string period = "{\"kind\": ";
  switch (request.kind) {
    case ReportKind::ForumsForPeriod: period += days + cycleDay; break;
    case ReportKind::ForumsForDay:
      period += "\"day\", \"month\": " + std::to_string(request.month) + ", \"day\": " + std::to_string(request.day);
      break;
    case ReportKind::ForumsForMonth: period += "\"month\", \"month\": " + std::to_string(request.month); break;
    case ReportKind::ForumsForCycle:
      period += "\"month\", \"month\": " + std::to_string(request.month) + ", \"cycle_day\": " + std::to_string(request.cycleDay);
      break;
    case ReportKind::MonthsOfYears: period += (OverEveryRecord(request) ? "\"year\"" : days) + cycleDay; break;
    case ReportKind::MonthsForYear: period += "\"year\"" + cycleDay; break;
    case ReportKind::ForumsByYear:
    case ReportKind::Years: period += "\"year\""; break;
  }
  std::string label = report.label;
  label.erase(label.find_last_not_of(' ') + 1);
  return period + ", \"label\": " + JsonString(Cp437ToUtf8(label)) + ", \"years\": " + JsonYears(years) + "}";
}

// What a built report is by its lines.
std::string_view ReportName(ReportKind kind) {
  if (kind == ReportKind::Years) return "\"years\"";
  return IsForumReport(kind) ? "\"forums\"" : "\"months\"";
}

// "limit": the limit in dollars and the names of the lines over it.
std::string LimitObject(const LimitCheck& limit) {
  std::string json = "{\"dollars\": " + CentsText(limit.cents) + ", \"over\": [";
  for (size_t i = 0; i < limit.over.size(); ++i) {
    if (i > 0) json += ", ";
    json += JsonString(limit.over[i].name);
  }
  json += "]}";
  return json;
}

// A listed record with the CSV's field names, appended to the output: texts as strings, free as
// true or false, the rest as numbers.
void AppendJsonRecord(std::string& json, const ListedRecord& listed) {
  const std::array<std::string, 8> fields = RecordFields(listed);
  json += '{';
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) json += ", ";
    json += '"';
    json += kRecordFieldNames[i];
    json += "\": ";
    if (i == kDateField || i == kTimeField || i == kForumField) {
      json += JsonString(fields[i]);
    } else if (i == kFreeField) {
      json += listed.free ? "true" : "false";
    } else {
      json += fields[i];
    }
  }
  json += '}';
}

}  // namespace

// One object: the report kind, the period, the setup's bauds, rates and free forums, the lines
// and the totals (the CSV's fields, as numbers), the --limit and the lines over it when it is
// given, the record count, the store's limit and whether it was reached, each directory when
// there are several, and whether the logs were read whole.
std::string JsonReport(const FormatInput& input) {
  const Report& report = input.report;
  std::string json = "{\n";
  json += "  \"report\": ";
  json += ReportName(report.request.kind);
  json += ",\n  \"period\": " + PeriodObject(report, input.years);
  json += ",\n  \"setup\": " + JsonSetup(input.setup);
  json += ",\n  \"lines\": ";
  AppendJsonArray(json, ShownLines(report, input.zeros),
                  [](std::string& out, const ReportLine* line) { out += JsonReportLine(NameText(line->name), *line); });
  json += ",\n  \"totals\": " + JsonReportLine(std::string(kTotalsRowName), report.totals());
  if (input.limit != nullptr) json += ",\n  \"limit\": " + LimitObject(*input.limit);
  json += ",\n  \"records\": " + std::to_string(input.recordCount);
  json += ",\n  \"record_limit\": " + std::to_string(input.recordLimit);
  json += ",\n  \"limit_reached\": ";
  json += input.limitReached ? "true" : "false";
  json += JsonSourcesMember(input.sources);
  json += JsonCompleteMembers(input.incomplete);
  json += "\n}\n";
  return json;
}

// The listing as one object: "report": "records", the period and the setup as in a report, the
// records in the store's order and their count, and whether the logs were read whole.
std::string JsonRecords(const FormatInput& input) {
  std::string json;
  json.reserve(input.records.size() * 150 + 512);
  json += "{\n  \"report\": \"records\"";
  json += ",\n  \"period\": " + PeriodObject(input.report, input.years);
  json += ",\n  \"setup\": " + JsonSetup(input.setup);
  json += ",\n  \"records\": ";
  AppendJsonArray(json, input.records, AppendJsonRecord);
  json += ",\n  \"count\": " + std::to_string(input.records.size());
  json += JsonSourcesMember(input.sources);
  json += JsonCompleteMembers(input.incomplete);
  json += "\n}\n";
  return json;
}

}  // namespace tollix
