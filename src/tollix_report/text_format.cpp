// The text format: a built report as the screen shows it, and the record listing in columns.
#include <algorithm>

#include "tollix_report/record_values.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_values.h"
#include "tollix_report/text_lines.h"
#include "reports/report_label.h"
#include "reports/report_text.h"

namespace tollix {

namespace {

void AppendRow(std::string& text, std::string_view row) {
  std::string utf8 = Cp437ToUtf8(row);
  utf8.erase(utf8.find_last_not_of(' ') + 1);
  text += utf8;
  text += '\n';
}

}  // namespace

std::string TextReportLines(const Report& report, const ShellTexts& texts, bool zeros) {
  const auto& lines = texts.headingLines;
  std::string text;
  if (const std::string_view label = ScreenLabel(report); !label.empty()) AppendRow(text, label);
  for (std::string_view row :
       {std::string_view(lines[heading::kBaudHeading]), std::string_view(ColumnHeading(texts, report.request.kind)),
        std::string_view(lines[heading::kRuleLine])}) {
    AppendRow(text, row);
  }
  for (const ReportLine* line : ShownLines(report, zeros)) AppendRow(text, FormatReportLine(*line));
  AppendRow(text, FormatReportLine(report.totals()));
  return text;
}

// The report as the screen shows it (TextReportLines).
std::string TextReport(const FormatInput& input) { return TextReportLines(input.report, input.texts, input.zeros); }

// A heading and one row a record in fixed columns, two blanks apart: the texts left-aligned, the
// numbers right-aligned, each column as wide as its widest possible value; trailing blanks cut.
std::string TextRecords(const FormatInput& input) {
  constexpr size_t kFields = kRecordFieldNames.size();
  // A date or time text that is not digits is at most its eight or six glyphs; a cost at most
  // "1789.0782" (the highest price times the most minutes a record holds).
  constexpr std::array<size_t, kFields> kWidths = {10, 8, 8, 5, 5, 4, 7, 9};
  constexpr std::array<bool, kFields> kRightAligned = {false, false, false, true, true, false, true, true};
  std::string text;
  text.reserve((input.records.size() + 1) * 72);
  const auto appendRow = [&](const auto& fields) {
    const size_t start = text.size();
    for (size_t f = 0; f < kFields; ++f) {
      const std::string field(fields[f]);
      const size_t width = Utf8Glyphs(field);  // a byte of the PC character set is one glyph
      const std::string padding(width < kWidths[f] ? kWidths[f] - width : 0, ' ');
      if (f > 0) text += "  ";
      text += kRightAligned[f] ? padding + field : field + padding;
    }
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos || last < start ? start : last + 1);
    text += '\n';
  };
  appendRow(kRecordFieldNames);
  for (const ListedRecord& listed : input.records) appendRow(RecordFields(listed));
  return text;
}

}  // namespace tollix
