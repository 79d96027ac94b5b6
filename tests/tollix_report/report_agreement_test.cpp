// tollix-report against the interactive program on the same fixture: each report's label, lines
// and totals as the program's viewer shows them, and the bytes its print offer prints.
#include <gtest/gtest.h>

#include "config/setup_file.h"
#include "console/keys.h"
#include "tollix_report/report_values.h"
#include "report_rig.h"
#include "ingest/usage_store.h"
#include "reports/builders.h"
#include "reports/report_label.h"
#include "reports/viewer.h"

namespace tollix {
namespace {

struct ProgramReport {
  std::string text;     // as tollix-report's text format lays it out
  std::string printed;  // what the print offer sent to the printer
};

std::string RowText(const Screen& screen, int row) {
  std::string text = Cp437ToUtf8(screen.RowText(row));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The interactive program's way to a report: start-up's setup and load (without its screen), the
// report the menu asks for, and the viewer, which gets P at its print offer. The screen at the
// offer holds the label, the lines and the totals.
ProgramReport RunInteractive(const ReportRequest& request) {
  testkit::TestRig rig;
  rig.system.today = CalendarDate{1994, 3, 15};
  ProgramState& state = rig.state;
  // Start-up's title line for that day: the date, 15 blanks, the title, blanks to 75 characters.
  std::string title = "03-15-1994" + std::string(15, ' ') + " TOLLIX v 1.0 ";
  title.resize(75, ' ');
  state.texts.headingLines[heading::kPrintTitle] = title;
  rig.terminal.Type('P');  // at the print offer
  LoadOrCreateSetup(state);
  tools::QuietNotices quiet;
  LoadUsage(state.ingest, state.system, quiet);
  const Report built = BuildReport(SourcesOf(state), request);
  ShowReport(state, built);
  EXPECT_EQ(rig.terminal.KeysLeft(), 0u);

  const Screen& offer = rig.terminal.lastShown;
  ProgramReport report;
  const auto add = [&](const std::string& row) { report.text += row + "\n"; };
  if (!RowText(offer, 2).empty()) add(RowText(offer, 2));
  add(Cp437ToUtf8(state.texts.headingLines[heading::kBaudHeading]));
  add(Cp437ToUtf8(ColumnHeading(state.texts, request.kind)));
  add(Cp437ToUtf8(state.texts.headingLines[heading::kRuleLine]));
  for (int row = 6; row <= 23; ++row) {
    add(RowText(offer, row));
    if (RowText(offer, row).starts_with("Total...")) break;
  }
  report.printed = rig.printer.printed;
  return report;
}

TEST(Agreement, EachReportAsTheProgramShowsAndPrintsIt) {
  const struct {
    const char* name;
    ReportRequest request;
    std::vector<std::string> words;
  } cases[] = {
      {"forums for the year", {.kind = ReportKind::ForumsByYear}, {"forums"}},
      {"forums for February", {.kind = ReportKind::ForumsForMonth, .month = 2}, {"forums", "FEB"}},
      {"forums for 5 March", {.kind = ReportKind::ForumsForDay, .month = 3, .day = 5}, {"forums", "mar", "05"}},
      {"months", {.kind = ReportKind::MonthsForYear}, {"months"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::ScratchDirectory directory;
    testkit::CopyReportFixture();
    const ProgramReport program = RunInteractive(c.request);
    std::vector<std::string> text = c.words, print = c.words;
    print.insert(print.begin(), {"-f", "print"});
    EXPECT_EQ(testkit::ReportOutput(text), program.text);
    EXPECT_EQ(testkit::ReportOutput(print), program.printed);
  }
}

}  // namespace
}  // namespace tollix
