// The text format: a built report as the screen shows it.
#include "export/report_formats.h"
#include "export/report_values.h"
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

// The period label (when the screen shows one), the three heading lines, the lines and the
// totals line as on the screen: in UTF-8, trailing blanks cut, LF line ends.
std::string TextReport(const FormatInput& input) {
  const Report& report = input.report;
  const auto& lines = input.texts.headingLines;
  std::string text;
  if (const std::string_view label = ScreenLabel(report); !label.empty()) AppendRow(text, label);
  for (std::string_view row :
       {std::string_view(lines[heading::kBaudHeading]), std::string_view(ColumnHeading(input.texts, report.request.kind)),
        std::string_view(lines[heading::kRuleLine])}) {
    AppendRow(text, row);
  }
  for (const ReportLine* line : ShownLines(report)) AppendRow(text, FormatReportLine(*line));
  AppendRow(text, FormatReportLine(report.totals()));
  return text;
}

}  // namespace tollix
