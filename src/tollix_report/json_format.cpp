// The JSON format of a built report and of the record listing, for scripts.
#include <cstdio>

#include "base/escaped_text.h"
#include "tollix_report/record_values.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

std::string JsonLine(const std::string& name, const ReportLine& line) {
  std::string json = "{\"name\": " + JsonString(name);
  const std::array<std::string, 6> numbers = LineNumbers(line);
  for (size_t i = 0; i < numbers.size(); ++i) {
    json += ", \"";
    json += kLineFieldNames[i];
    json += "\": ";
    json += numbers[i];
  }
  json += '}';
  return json;
}

// Thousandths of a dollar an hour as dollars: "12.800", "-1.000".
std::string RateText(int32_t thousandths) {
  const int64_t value = thousandths;
  const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
  std::string digits = std::to_string(magnitude);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 3, 1, '.');
  return value < 0 ? "-" + digits : digits;
}

// A baud as the logs and the setup write it: the low 16 bits, unsigned (38400, not -27136).
std::string BaudText(int16_t baud) { return std::to_string(static_cast<uint16_t>(baud)); }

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
  period += ", \"label\": " + JsonString(Cp437ToUtf8(label)) + ", \"years\": [";
  for (size_t i = 0; i < years.size(); ++i) period += (i > 0 ? ", " : "") + std::to_string(years[i]);
  return period + "]}";
}

// What a built report is by its lines.
std::string_view ReportName(ReportKind kind) {
  if (kind == ReportKind::Years) return "\"years\"";
  return IsForumReport(kind) ? "\"forums\"" : "\"months\"";
}

std::string SetupObject(const SetupState& setup) {
  std::string json = "{\"baud1\": " + BaudText(setup.baud1) + ", \"rate1\": " + RateText(setup.rate1) +
                     ", \"baud2\": " + BaudText(setup.baud2) + ", \"rate2\": " + RateText(setup.rate2) +
                     ", \"free_forums\": [";
  bool first = true;
  for (const Name8& forum : setup.freeForums) {
    const std::string name = NameText(forum);
    if (name.empty()) continue;  // an entry of eight blanks sets no forum free
    if (!first) json += ", ";
    json += JsonString(name);
    first = false;
  }
  json += "]}";
  return json;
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

// "complete": whether the logs were read whole, and when not, why: one text a cause.
std::string CompleteMembers(std::span<const std::string> incomplete) {
  if (incomplete.empty()) return ",\n  \"complete\": true";
  std::string json = ",\n  \"complete\": false,\n  \"incomplete\": [";
  for (size_t i = 0; i < incomplete.size(); ++i) json += (i > 0 ? ", " : "") + JsonString(incomplete[i]);
  return json + "]";
}

// Items one a line, two blanks in from the member that holds them, appended to the output.
template <typename Items, typename Append>
void AppendJsonArray(std::string& json, const Items& items, Append append) {
  json += '[';
  bool first = true;
  for (const auto& item : items) {
    json += first ? "\n    " : ",\n    ";
    append(json, item);
    first = false;
  }
  json += first ? "]" : "\n  ]";
}

// The directory as typed, for a script to find it again; a name that is not plain UTF-8 text is
// given as a message escapes it.
std::string DirectoryText(const std::string& directory) {
  std::string doubled;
  for (char c : directory) doubled.append(c == '\\' ? 2 : 1, c);
  std::string escaped = EscapedText(directory, true);
  return escaped == doubled ? directory : escaped;
}

// "sources": with several directories, each one's records, those counted once and its setup.
std::string SourcesMember(std::span<const ReportSource> sources) {
  if (sources.empty()) return {};
  std::string json = ",\n  \"sources\": ";
  AppendJsonArray(json, sources, [](std::string& out, const ReportSource& source) {
    out += "{\"directory\": " + JsonString(DirectoryText(source.directory)) +
           ", \"records\": " + std::to_string(source.records) +
           ", \"counted_once\": " + std::to_string(source.countedOnce) + ", \"setup\": " + SetupObject(source.setup) + "}";
  });
  return json;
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
  json += ",\n  \"setup\": " + SetupObject(input.setup);
  json += ",\n  \"lines\": ";
  AppendJsonArray(json, ShownLines(report, input.zeros),
                  [](std::string& out, const ReportLine* line) { out += JsonLine(NameText(line->name), *line); });
  json += ",\n  \"totals\": " + JsonLine(std::string(kTotalsRowName), report.totals());
  if (input.limit != nullptr) json += ",\n  \"limit\": " + LimitObject(*input.limit);
  json += ",\n  \"records\": " + std::to_string(input.recordCount);
  json += ",\n  \"record_limit\": " + std::to_string(input.recordLimit);
  json += ",\n  \"limit_reached\": ";
  json += input.limitReached ? "true" : "false";
  json += SourcesMember(input.sources);
  json += CompleteMembers(input.incomplete);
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
  json += ",\n  \"setup\": " + SetupObject(input.setup);
  json += ",\n  \"records\": ";
  AppendJsonArray(json, input.records, AppendJsonRecord);
  json += ",\n  \"count\": " + std::to_string(input.records.size());
  json += SourcesMember(input.sources);
  json += CompleteMembers(input.incomplete);
  json += "\n}\n";
  return json;
}

}  // namespace tollix
