// The report on the screen: 18 lines a page below the heading, the totals line, the print offer.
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

void ShowReport(ProgramState& state) {
  Console& console = state.console;
  const ColourSet& c = state.display.colours;
  const Report& report = state.reports.report;
  console.PutText(ScreenLabel(report), 2, 1, c.emphasis);
  console.ClearBox(kFirstRow, 1, 25, 80, c.normal);
  console.PutText(kEscPrompt, 25, 28, c.emphasis);
  console.PutText(kEnterPrompt.substr(0, 21), 25, 60, c.normal);  // only columns 60 to 80 are there

  int row = kFirstRow;
  for (int k = 1; k <= report.LastLine(); ++k) {
    const ReportLine& line = report.lines[static_cast<size_t>(k)];
    // A line without minutes takes no row, so pages fill by lines shown and not by k.
    if (!HasMinutes(line)) continue;
    console.PutText(FormatReportLine(line), row, 1, c.normal);
    // The 18th line shown moves row to 24 and starts the wait. With exactly 18 lines, the totals
    // then stand alone on row 6.
    if (++row <= kLastRow) continue;
    row = kFirstRow;
    const KeyCode key = console.WaitKey();
    // Clearing stops at row 24, which keeps the prompts on row 25 for the next page.
    console.ClearBox(kFirstRow, 1, 24, 80, c.normal);
    if (key == KeyEsc) return;
  }
  console.PutText(FormatReportLine(report.totals()), row, 1, c.emphasis);
  // Written over the page prompts; column 80 keeps what was there.
  console.PutText(kPrintOffer, 25, 28, c.inverse);

  const KeyCode key = console.WaitKey();
  if (key != 'P' && key != 'p') return;
  if (PrintReport(state)) return;
  SetMessageLine(state.display, std::string(kPrintFailed) + std::string(kPrinterFileName) + ".");
  ShowNotice(state);
}

bool PrintReport(ProgramState& state) { return state.printer.Print(PrintJob(state.reports.report, state.texts)); }

}  // namespace tollix
