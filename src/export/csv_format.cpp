// The CSV format of a built report, for spreadsheets (RFC 4180).
#include "export/report_formats.h"
#include "export/report_values.h"

namespace tollix {

namespace {

constexpr std::string_view kCsvLineEnd = "\r\n";

// A field is quoted when it holds a comma, a quote or a line end; its quotes are doubled.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void AppendCsvRow(std::string& csv, const std::string& name, const ReportLine& line) {
  csv += CsvField(name);
  for (const std::string& number : LineNumbers(line)) {
    csv += ',';
    csv += number;
  }
  csv += kCsvLineEnd;
}

}  // namespace

// The header, one row a line, the totals row "Total" last, CR LF line ends. Minutes with one
// decimal, dollars to the cent, zeros as 0.0 and 0.00.
std::string CsvReport(const FormatInput& input) {
  std::string csv = "name";
  for (std::string_view field : kLineFieldNames) {
    csv += ',';
    csv += field;
  }
  csv += kCsvLineEnd;
  for (const ReportLine* line : ShownLines(input.report)) AppendCsvRow(csv, NameText(line->name), *line);
  AppendCsvRow(csv, std::string(kTotalsRowName), input.report.totals());
  return csv;
}

}  // namespace tollix
