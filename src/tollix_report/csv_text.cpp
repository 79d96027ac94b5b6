// CSV fields and a built report's rows.
#include "tollix_report/csv_text.h"

#include <algorithm>
#include <array>

#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// The first characters by which a spreadsheet takes a text for a formula (a tab or a CR may
// hide one after it), and the quote that marks a text as a text.
constexpr std::string_view kFormulaStarts = "=+-@\t\r'";
constexpr char kTextMark = '\'';

void AppendQuoted(std::string& csv, std::string_view text) {
  csv += '"';
  for (char c : text) {
    if (c == '"') csv += '"';
    csv += c;
  }
  csv += '"';
}

void AppendCsvRow(std::string& csv, const std::string& name, const ReportLine& line) {
  AppendCsvText(csv, name);
  for (const std::string& number : LineNumbers(line)) {
    csv += ',';
    csv += number;
  }
  csv += kCsvLineEnd;
}

}  // namespace

void AppendCsvField(std::string& csv, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    csv += text;
  } else {
    AppendQuoted(csv, text);
  }
}

void AppendCsvText(std::string& csv, std::string_view text) {
  if (text.empty() || kFormulaStarts.find(text[0]) == std::string_view::npos) {
    AppendCsvField(csv, text);
  } else {
    AppendQuoted(csv, std::string(1, kTextMark) + std::string(text));
  }
}

void AppendCsvHeader(std::string& csv, std::span<const std::string_view> names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) csv += ',';
    csv += names[i];
  }
  csv += kCsvLineEnd;
}

std::string CsvReportLines(const Report& report, bool zeros) {
  std::array<std::string_view, kLineFieldNames.size() + 1> header{"name"};
  std::copy(kLineFieldNames.begin(), kLineFieldNames.end(), header.begin() + 1);
  std::string csv;
  AppendCsvHeader(csv, header);
  for (const ReportLine* line : ShownLines(report, zeros)) AppendCsvRow(csv, NameText(line->name), *line);
  AppendCsvRow(csv, std::string(kTotalsRowName), report.totals());
  return csv;
}

}  // namespace tollix
