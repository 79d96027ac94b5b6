// The report on the screen: 18 lines a page below the heading, the totals line, the print offer.
#include "reports/viewer.h"

#include <algorithm>

#include "console/colour_set.h"
#include "program/status_notice.h"
#include "reports/printout.h"
#include "reports/report_text.h"

namespace tollix {

namespace {

constexpr int kFirstRow = 6;
constexpr int kLastRow = 23;
constexpr int kMonthLines = 12;
constexpr std::string_view kEscPrompt = "[ESC] to Quit Display ... ";
constexpr std::string_view kEnterPrompt = "[ENTER] to Continue....";
constexpr std::string_view kPrintOffer = "[P] to send to Printer, [ENTER] to return to Menu...";
constexpr std::string_view kPrintFailed = "Report could not be printed to ";

}  // namespace

int ReportLineCount(const ProgramState& state) {
  if (!state.menu.reportByForum) return kMonthLines;
  return std::clamp(static_cast<int>(state.ingest.forums.count), 0, kReportLineCount - 1);
}

void NameReportLines(ProgramState& state) {
  const int count = ReportLineCount(state);
  for (int k = 1; k <= count; ++k) {
    ReportLine& line = state.reports.lines[static_cast<size_t>(k)];
    if (state.menu.reportByForum) {
      line.name = state.ingest.forums.names[static_cast<size_t>(k)];
    } else {
      const std::string& month = state.texts.monthNames[static_cast<size_t>(k)];
      line.name.fill(' ');
      std::copy_n(month.begin(), std::min(month.size(), line.name.size()), line.name.begin());
    }
  }
}

void ShowReport(ProgramState& state) {
  Console& console = state.console;
  const ColourSet& c = state.display.colours;
  console.ClearBox(kFirstRow, 1, 25, 80, c.normal);
  NameReportLines(state);
  console.PutText(kEscPrompt, 25, 28, c.emphasis);
  console.PutText(kEnterPrompt.substr(0, 21), 25, 60, c.normal);  // only columns 60 to 80 are there

  const int count = ReportLineCount(state);
  int row = kFirstRow;
  for (int k = 1; k <= count; ++k) {
    const ReportLine& line = state.reports.lines[static_cast<size_t>(k)];
    if (!HasMinutes(line)) continue;
    console.PutText(FormatReportLine(line), row, 1, c.normal);
    if (++row <= kLastRow) continue;
    row = kFirstRow;
    const KeyCode key = console.WaitKey();
    console.ClearBox(kFirstRow, 1, 24, 80, c.normal);
    if (key == KeyEsc) return;
  }
  console.PutText(FormatReportLine(state.reports.lines[0]), row, 1, c.emphasis);
  // Written over the page prompts; column 80 keeps what was there.
  console.PutText(kPrintOffer, 25, 28, c.inverse);

  const KeyCode key = console.WaitKey();
  if (key != 'P' && key != 'p') return;
  if (PrintReport(state)) return;
  SetMessageLine(state.display, std::string(kPrintFailed) + std::string(kPrinterFileName) + ".");
  ShowNotice(state);
}

bool PrintReport(ProgramState& state) { return state.printer.Print(PrintJob(state)); }

}  // namespace tollix
