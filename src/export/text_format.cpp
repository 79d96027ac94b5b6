// The screen's text and the printed bytes of a built report.
#include "export/text_format.h"

#include "export/report_build.h"
#include "export/report_values.h"
#include "reports/printout.h"
#include "reports/report_text.h"

namespace tollix {

namespace {

constexpr size_t kTitleLabelAt = 64;  // columns 65 to 73 of the print title line
constexpr size_t kTitleLabelWidth = 9;

void AppendRow(std::string& text, std::string_view row) {
  std::string utf8 = Cp437ToUtf8(row);
  utf8.erase(utf8.find_last_not_of(' ') + 1);
  text += utf8;
  text += '\n';
}

}  // namespace

std::string TextReport(const ProgramState& state) {
  std::string text;
  const std::string label = ScreenLabel(state);
  if (!label.empty()) AppendRow(text, label);
  for (size_t entry : {heading::kBaudHeading, heading::kColumnHeading, heading::kRuleLine}) {
    AppendRow(text, state.texts.headingLines[entry]);
  }
  for (const ReportLine* line : ShownLines(state)) AppendRow(text, FormatReportLine(*line));
  AppendRow(text, FormatReportLine(state.reports.lines[0]));
  return text;
}

std::string PrintReportBytes(const ProgramState& state) { return PrintJob(state); }

std::string PeriodName(const ProgramState& state) {
  std::string label = ScreenLabel(state);
  if (label.empty()) {
    const std::string& title = state.texts.headingLines[heading::kPrintTitle];
    if (title.size() > kTitleLabelAt) label = title.substr(kTitleLabelAt, kTitleLabelWidth);
    label.erase(label.find_last_not_of(' ') + 1);
  }
  return Cp437ToUtf8(label);
}

}  // namespace tollix
