// The CSV format of a built report and of the record listing, for spreadsheets and scripts
// (RFC 4180 but for its CR LF), with no text that a spreadsheet would run as a formula.
#include <algorithm>
#include <string_view>

#include "tollix_report/record_values.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// LF, as the tools that read CSV on this system (awk, cut, a spreadsheet) take a line end; a
// CR before it would stay on the last field.
constexpr char kCsvLineEnd = '\n';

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

// A field is quoted when it holds a comma, a quote or a line end; its quotes are doubled.
void AppendCsvField(std::string& csv, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    csv += text;
  } else {
    AppendQuoted(csv, text);
  }
}

// A text of the logs (a name, a date or time text): one that a spreadsheet would run gets one
// ' in front, and is quoted, so that it shows as the text it is; without that ' it is the text
// again, for a text that begins with ' gets one too. Numbers never come here.
void AppendCsvText(std::string& csv, const std::string& text) {
  if (text.empty() || kFormulaStarts.find(text[0]) == std::string_view::npos) {
    AppendCsvField(csv, text);
  } else {
    AppendQuoted(csv, kTextMark + text);
  }
}

void AppendCsvRow(std::string& csv, const std::string& name, const ReportLine& line) {
  AppendCsvText(csv, name);
  for (const std::string& number : LineNumbers(line)) {
    csv += ',';
    csv += number;
  }
  csv += kCsvLineEnd;
}

template <size_t N>
void AppendCsvHeader(std::string& csv, const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) csv += ',';
    csv += names[i];
  }
  csv += kCsvLineEnd;
}

}  // namespace

// The header, one row a line, the totals row "Total" last, LF line ends. Minutes with one
// decimal, dollars to the cent, zeros as 0.0 and 0.00.
std::string CsvReport(const FormatInput& input) {
  std::array<std::string_view, kLineFieldNames.size() + 1> header{"name"};
  std::copy(kLineFieldNames.begin(), kLineFieldNames.end(), header.begin() + 1);
  std::string csv;
  AppendCsvHeader(csv, header);
  for (const ReportLine* line : ShownLines(input.report, input.zeros)) AppendCsvRow(csv, NameText(line->name), *line);
  AppendCsvRow(csv, std::string(kTotalsRowName), input.report.totals());
  return csv;
}

// The header and one row a record; no totals row.
std::string CsvRecords(const FormatInput& input) {
  std::string csv;
  csv.reserve((input.records.size() + 1) * 64);
  AppendCsvHeader(csv, kRecordFieldNames);
  for (const ListedRecord& listed : input.records) {
    const std::array<std::string, 8> fields = RecordFields(listed);
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) csv += ',';
      const bool text = i == kDateField || i == kTimeField || i == kForumField;
      text ? AppendCsvText(csv, fields[i]) : AppendCsvField(csv, fields[i]);
    }
    csv += kCsvLineEnd;
  }
  return csv;
}

}  // namespace tollix
