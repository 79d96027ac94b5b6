// The report on the screen: its heading, 18 lines a page below it, the totals line, the print
// offer.
#include "reports/viewer.h"

#include "console/colour_set.h"
#include "program/status_notice.h"
#include "reports/printout.h"
#include "reports/report_label.h"
#include "reports/report_text.h"

namespace tollix {

namespace {

// Pages the report last built through rows 6 to 23, puts the totals below the last line and offers
// to print. ShowReport drives this with a key wait after each full page and one more at the offer.
// PrintReport hands over the whole job and returns the printer's answer, which decides whether a
// notice follows.
constexpr int kFirstRow = 6;
constexpr int kLastRow = 23;
constexpr std::string_view kEscPrompt = "[ESC] to Quit Display ... ";
constexpr std::string_view kEnterPrompt = "[ENTER] to Continue....";
constexpr std::string_view kPrintOffer = "[P] to send to Printer, [ENTER] to return to Menu...";
constexpr std::string_view kPrintFailed = "Report could not be printed to ";

}  // namespace

void ShowReport(ProgramState& state, const Report& report) {
  Console& console = state.console;
  const ColourSet& c = state.display.colours;
  const auto& lines = state.texts.headingLines;
  console.ClearBox(2, 1, 25, 80, c.normal);
  // Rows 2 to 5: the label's row, the baud heading, the kind's column heading and the rule; then
  // the label of a month, a day, a period or a cycle on row 2.
  const std::string_view headingRows[] = {lines[heading::kReportLabelRow], lines[heading::kBaudHeading],
                                          ColumnHeading(state.texts, report.request.kind), lines[heading::kRuleLine]};
  for (int row = 2; row < kFirstRow; ++row) console.PutText(headingRows[row - 2], row, 1, c.emphasis);
  console.PutText(ScreenLabel(report), 2, 1, c.emphasis);
  console.PutText(kEscPrompt, 25, 28, c.emphasis);
  console.PutText(kEnterPrompt.substr(0, 21), 25, 60, c.normal);  // only columns 60 to 80 are there

  int row = kFirstRow;
  for (const ReportLine& line : report.Lines()) {
    if (!HasMinutes(line)) continue;
    console.PutText(FormatReportLine(line), row, 1, c.normal);
    if (++row <= kLastRow) continue;
    row = kFirstRow;
    const KeyCode key = console.WaitKey();
    console.ClearBox(kFirstRow, 1, 24, 80, c.normal);
    if (key == KeyEsc) return;
  }
  console.PutText(FormatReportLine(report.totals()), row, 1, c.emphasis);
  // Written over the page prompts; column 80 keeps what was there.
  console.PutText(kPrintOffer, 25, 28, c.inverse);

  const KeyCode key = console.WaitKey();
  if (key != 'P' && key != 'p') return;
  if (PrintReport(state, report)) return;
  SetMessageLine(state.display, std::string(kPrintFailed) + std::string(kPrinterFileName) + ".");
  ShowNotice(state);
}

bool PrintReport(ProgramState& state, const Report& report) {
  return state.printer.Print(PrintJob(report, state.texts));
}

}  // namespace tollix
