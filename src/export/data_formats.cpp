// CSV and JSON of a built report.
#include "export/data_formats.h"

#include <array>
#include <cstdio>

#include "export/report_values.h"
#include "export/text_format.h"

namespace tollix {

namespace {

// Turns the built report lines of the program state into CSV or JSON text, returned as one string.
// Both formats take their rows from ShownLines and their totals from lines[0], and both get their
// amounts from Numbers, so they give the same figures in the same order. JSON puts the requested
// period, the setup and the record counts around the lines.
constexpr std::string_view kCsvLineEnd = "\r\n";
constexpr std::string_view kTotalsRowName = "Total";
// JsonLine pairs these with the result of Numbers by index, so the two orders must change
// together.
constexpr std::string_view kFieldNames[] = {"class1_minutes", "class1_dollars", "class2_minutes",
                                            "class2_dollars", "total_minutes",  "total_dollars"};

// The six numbers of a line in the order of the CSV header.
std::array<std::string, 6> Numbers(const ReportLine& line) {
  return {MinutesText(line.class1Minutes), DollarsText(line.class1Cost), MinutesText(line.class2Minutes),
          DollarsText(line.class2Cost),    MinutesText(line.totalMinutes), DollarsText(line.totalCost)};
}

// A field is quoted when it holds a comma, a quote or a line end; its quotes are doubled.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // The text a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void AppendCsvRow(std::string& csv, const std::string& name, const ReportLine& line) {
  csv += CsvField(name);
  // The numbers skip CsvField, so their texts must hold no comma or quote.
  for (const std::string& number : Numbers(line)) {
    csv += ',';
    csv += number;
  }
  csv += kCsvLineEnd;
}

// Bytes from 0x80 up pass through unchanged, so the text must already be UTF-8 for the JSON to be
// valid.
std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Where char is signed, a UTF-8 byte would be negative and wrongly pass the test for control
    // characters below 0x20.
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
  const std::array<std::string, 6> numbers = Numbers(line);
  for (size_t i = 0; i < numbers.size(); ++i) {
    json += ", \"";
    json += kFieldNames[i];
    json += "\": ";
    // Written without quotes, as a JSON number, so the text must be a valid one.
    json += numbers[i];
  }
  json += '}';
  return json;
}

// Thousandths of a dollar an hour as dollars: "12.800", "-1.000".
std::string RateText(int32_t thousandths) {
  // Widened first, since negating the lowest 32-bit value would overflow in 32 bits.
  const int64_t value = thousandths;
  const uint64_t magnitude = static_cast<uint64_t>(value < 0 ? -value : value);
  std::string digits = std::to_string(magnitude);
  // Leaves at least one digit before the point: 5 becomes 0005 and then 0.005.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  digits.insert(digits.size() - 3, 1, '.');
  // The sign goes on after the padding, so -50 gives -0.050.
  return value < 0 ? "-" + digits : digits;
}

// A baud as the logs and the setup write it: the low 16 bits, unsigned (38400, not -27136).
std::string BaudText(int16_t baud) { return std::to_string(static_cast<uint16_t>(baud)); }

std::string PeriodObject(const ProgramState& state, const ReportRequest& request) {
  std::string period = "{\"kind\": ";
  // The narrowest choice is tested first: a day request carries its month too and would pass for a
  // whole month if the month were tested before it. A day or month of 0 means none was asked for,
  // and a command other than Forums gives the year.
  if (request.command == ReportCommand::Forums && request.period) {
    period += "\"period\", \"from\": " + JsonString(IsoDay(request.from)) + ", \"to\": " + JsonString(IsoDay(request.to));
  } else if (request.command == ReportCommand::Forums && request.day != 0) {
    period += "\"day\", \"month\": " + std::to_string(request.month) + ", \"day\": " + std::to_string(request.day);
  } else if (request.command == ReportCommand::Forums && request.month != 0) {
    period += "\"month\", \"month\": " + std::to_string(request.month);
  } else {
    period += "\"year\"";
  }
  period += ", \"label\": " + JsonString(PeriodName(state)) + "}";
  return period;
}

std::string SetupObject(const SetupState& setup) {
  std::string json = "{\"baud1\": " + BaudText(setup.baud1) + ", \"rate1\": " + RateText(setup.rate1) +
                     ", \"baud2\": " + BaudText(setup.baud2) + ", \"rate2\": " + RateText(setup.rate2) +
                     ", \"free_forums\": [";
  bool first = true;
  for (const Name8& forum : setup.freeForums) {
    const std::string name = NameText(forum);
    if (name.empty()) continue;  // an entry of eight blanks sets no forum free
    // Depends on a name already written, not on the index, so that skipped blank entries leave no
    // stray comma.
    if (!first) json += ", ";
    json += JsonString(name);
    first = false;
  }
  json += "]}";
  return json;
}

}  // namespace

std::string CsvReport(const ProgramState& state) {
  std::string csv = kCsvHeader;
  csv += kCsvLineEnd;
  for (const ReportLine* line : ShownLines(state)) AppendCsvRow(csv, NameText(line->name), *line);
  AppendCsvRow(csv, std::string(kTotalsRowName), state.reports.lines[0]);
  return csv;
}

std::string JsonReport(const ProgramState& state, const ReportFacts& facts) {
  // Any command but Months is labelled as a forums report.
  const bool byForum = facts.request.command != ReportCommand::Months;
  std::string json = "{\n";
  json += "  \"report\": ";
  json += byForum ? "\"forums\"" : "\"months\"";
  json += ",\n  \"period\": " + PeriodObject(state, facts.request);
  json += ",\n  \"setup\": " + SetupObject(state.setup);
  json += ",\n  \"lines\": [";
  const std::vector<const ReportLine*> lines = ShownLines(state);
  for (size_t i = 0; i < lines.size(); ++i) {
    json += i == 0 ? "\n    " : ",\n    ";
    json += JsonLine(NameText(lines[i]->name), *lines[i]);
  }
  // Without lines the array closes at once as [], with no line break inside.
  json += lines.empty() ? "]" : "\n  ]";
  json += ",\n  \"totals\": " + JsonLine(std::string(kTotalsRowName), state.reports.lines[0]);
  json += ",\n  \"records\": " + std::to_string(state.ingest.store.RecordsHeld());
  json += ",\n  \"record_limit\": " + std::to_string(state.ingest.store.limit);
  json += ",\n  \"limit_reached\": ";
  json += facts.limitReached ? "true" : "false";
  json += "\n}\n";
  return json;
}

}  // namespace tollix
