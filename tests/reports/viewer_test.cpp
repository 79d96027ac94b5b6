// The report viewer on the scripted terminal, cell by cell, and the printed bytes.
#include "reports/printout.h"
#include "reports/report_text.h"
#include "reports/viewer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "console/colour_set.h"
#include "report_fixtures.h"
#include "reports/pricing.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::TestRig;

// Runs the report viewer against scripted keys, then compares the text and colours of the screen
// and the bytes sent to the printer. ViewerRig builds a forum report with a chosen number of
// lines; its Show names the lines and runs ShowReport until it returns or asks for a key the
// script does not have. In the second case the screen is left as it was at that wait, which is how
// the tests look at a page end, the print offer or the printer notice. Later tests check the print
// job itself and a real file as the printer.
constexpr uint8_t kNormal = 0x07;
constexpr uint8_t kEmphasis = 0x0F;
constexpr uint8_t kInverse = 0x70;

const std::string kTitle = "03-15-1994               TOLLIX v 1.0             YEAR       ";
const std::string kBaudHeading = "           ____2400 Baud____   ____9600 Baud____     ______Total______";
// The rig puts only the title and the baud heading into the program's texts. This line and the
// rule below are not set, so they must equal the heading lines the state already holds.
const std::string kForumHeading = "Forum          Min      $          Min        $          Min      $";
const std::string kRule = "--------   ------- ---------   ------- ---------     ------- ---------";
// Fills the 80 columns: 27 blanks, the ESC part in columns 28 to 53, six blanks, and the ENTER
// part in columns 60 to 80. ExpectPageWait checks the colours by these same columns.
const std::string kPageWaitRow = std::string(27, ' ') + "[ESC] to Quit Display ... " + std::string(6, ' ') +
                                 "[ENTER] to Continue..";
const std::string kOfferRow =
    std::string(27, ' ') + "[P] to send to Printer, [ENTER] to return to Menu..." + ".";

// A forum report whose "CatchAll" line has no minutes, followed by `withMinutes` forum lines,
// each with 10 tenths more than the last.
struct ViewerRig : TestRig {
  explicit ViewerRig(int withMinutes) {
    report.label = "YEAR";
    state.texts.headingLines[heading::kPrintTitle] = kTitle;
    state.texts.headingLines[heading::kBaudHeading] = kBaudHeading;
    std::vector<std::string> names;
    for (int f = 1; f <= withMinutes; ++f) names.push_back("F" + std::to_string(100 + f));
    testkit::FillForums(state, names);  // lines 1 (CatchAll, left empty) to withMinutes + 1
    ClearReportLines(report.lines);
    for (int k = 2; k <= withMinutes + 1; ++k) AddMinutes(k, 10 * k);
  }
  Report report;
  // Adds to the line and to the totals in entry 0 together, so the two stay in step. Everything
  // goes to class 1 at 214 a tenth. A k of 0 would count twice.
  void AddMinutes(int k, int64_t tenths) {
    for (int line : {k, 0}) {
      ReportLine& l = report.lines[static_cast<size_t>(line)];
      l.class1Minutes += tenths;
      l.class1Cost += tenths * 214;
      l.totalMinutes += tenths;
      l.totalCost += tenths * 214;
    }
  }
  // Uses the program's own formatter, so comparisons with it check where a line stands and not how
  // it is formatted. The name is right only after Show or NameLines has run.
  std::string Line(int k) const { return FormatReportLine(report.lines[static_cast<size_t>(k)]); }
  std::string Row(int row) const { return Text(row); }
  // The text must be at most 80 characters long; a longer one would make the count of blanks wrap
  // around to a huge number.
  std::string Padded(const std::string& text) const { return text + std::string(80 - text.size(), ' '); }
  // True when ShowReport returned by itself, false when it was still waiting as the scripted keys
  // ran out.
  bool Show() {
    testkit::NameLines(report, state);
    return RunUntilKeysRunOut([this] { ShowReport(state, report); });
  }
  void ExpectBlankRows(int from, int to) {
    for (int row = from; row <= to; ++row) {
      EXPECT_EQ(Row(row), std::string(80, ' ')) << "row " << row;
      EXPECT_TRUE(AttrRun(row, 1, 80, kNormal)) << "row " << row;
    }
  }
  // The offer is inverse from column 28 to 79 only; the last "." in column 80 has the normal
  // colour.
  void ExpectOffer() {
    EXPECT_EQ(Row(25), kOfferRow);
    EXPECT_TRUE(AttrRun(25, 1, 27, kNormal));
    EXPECT_TRUE(AttrRun(25, 28, 79, kInverse));
    EXPECT_EQ(Attr(25, 80), kNormal);
  }
  void ExpectPageWait() {
    EXPECT_EQ(Row(25), kPageWaitRow);
    EXPECT_TRUE(AttrRun(25, 28, 53, kEmphasis));
    EXPECT_TRUE(AttrRun(25, 54, 59, kNormal));
    EXPECT_TRUE(AttrRun(25, 60, 80, kNormal));
  }
};

TEST(ShowReport, NoLinesShowsTheTotalsAloneThenTheOffer) {
  ViewerRig rig(0);
  rig.console.ClearBox(2, 1, 25, 80, 0x0F);  // whatever was there goes
  EXPECT_FALSE(rig.Show()) << "waits at the print offer";
  // Zero sums print as blanks, so the name is followed by 61 spaces up to the line's full width of
  // 69.
  EXPECT_EQ(rig.Row(6), rig.Padded("Total..." + std::string(61, ' ')));
  EXPECT_TRUE(rig.AttrRun(6, 1, 69, kEmphasis));
  EXPECT_TRUE(rig.AttrRun(6, 70, 80, kNormal));
  rig.ExpectBlankRows(7, 24);
  rig.ExpectOffer();
  // The rows above are read from the console's own screen; this one is what the terminal was last
  // given, so the offer must be sent out before the wait for a key begins.
  EXPECT_EQ(rig.terminal.lastShown.RowText(25), kOfferRow) << "the offer is on the terminal while it waits";
}

// Only a report of a month, a day or a period shows its label on screen. The two reports of the
// whole year leave row 2 blank although their label is "YEAR".
TEST(ShowReport, TheLabelOfAMonthADayOrAPeriodOnRowTwo) {
  const struct {
    ReportKind kind;
    const char* label;
    const char* row2;
  } cases[] = {
      {ReportKind::ForumsForMonth, "MAR", "MAR"},
      {ReportKind::ForumsForDay, "JAN   5", "JAN   5"},
      {ReportKind::ForumsForPeriod, "02-14-1994 TO 03-05-1994", "02-14-1994 TO 03-05-1994"},
      {ReportKind::ForumsByYear, "YEAR", ""},
      {ReportKind::MonthsForYear, "YEAR", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ViewerRig rig(1);
    rig.report.request.kind = c.kind;
    rig.report.label = c.label;
    EXPECT_FALSE(rig.Show());
    const std::string row2 = c.row2;
    EXPECT_EQ(rig.Row(2), rig.Padded(row2));
    if (!row2.empty()) {
      EXPECT_TRUE(rig.AttrRun(2, 1, static_cast<int>(row2.size()), kEmphasis));
    }
    EXPECT_TRUE(rig.AttrRun(2, static_cast<int>(row2.size()) + 1, 80, kNormal)) << "nothing after the label";
  }
}

// The viewer draws the whole report screen below row 1: what the menu left there goes.
TEST(ShowReport, TheHeadingOnRowsTwoToFiveInEmphasis) {
  const struct {
    ReportKind kind;
    size_t columns;
  } cases[] = {{ReportKind::ForumsByYear, heading::kForumColumns},
               {ReportKind::ForumsForDay, heading::kForumColumns},
               {ReportKind::MonthsForYear, heading::kMonthColumns}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    ViewerRig rig(0);
    // The heading is checked against this colour set and not against kNormal and kEmphasis, so
    // colours fixed in the viewer would fail.
    SelectColourSet(rig.state.display, DisplayMode::Color);
    rig.report.request.kind = c.kind;
    rig.report.label = "";
    // The 18 characters run from column 63 to 80, which tests that each row is cleared out to its
    // right edge.
    for (int row = 2; row <= 24; ++row) rig.console.PutText("junk from the menu", row, 63, 0x1E);
    EXPECT_FALSE(rig.Show());
    EXPECT_EQ(rig.Row(2), std::string(80, ' '));
    EXPECT_EQ(rig.Row(3), rig.Padded(rig.state.texts.headingLines[heading::kBaudHeading]));
    EXPECT_EQ(rig.Row(4), rig.Padded(rig.state.texts.headingLines[c.columns]));
    EXPECT_EQ(rig.Row(5), rig.Padded(rig.state.texts.headingLines[heading::kRuleLine]));
    for (int row = 3; row <= 5; ++row) {
      // Emphasis ends with the last character that is not blank; the rest of the row has the
      // normal colour.
      const int width = static_cast<int>(rig.Text(row).find_last_not_of(' ')) + 1;
      EXPECT_TRUE(rig.AttrRun(row, 1, width, kColorColours.emphasis)) << "row " << row;
      EXPECT_TRUE(rig.AttrRun(row, width + 1, 80, kColorColours.normal)) << "row " << row;
    }
    EXPECT_TRUE(rig.AttrRun(2, 1, 80, kColorColours.normal));
    EXPECT_EQ(rig.Text(20, 63, 80), std::string(18, ' '));
    EXPECT_TRUE(rig.AttrRun(20, 1, 80, kColorColours.normal));
  }
}

TEST(ShowReport, EighteenLinesFillThePageAndTheTotalsGoOnTheNext) {
  ViewerRig rig(18);
  EXPECT_FALSE(rig.Show()) << "waits at the end of the first page";
  for (int row = 6; row <= 23; ++row) {
    EXPECT_EQ(rig.Row(row), rig.Padded(rig.Line(row - 4))) << "row " << row;
    EXPECT_TRUE(rig.AttrRun(row, 1, 80, kNormal));
  }
  rig.ExpectBlankRows(24, 24);
  rig.ExpectPageWait();

  // The first run ended inside the wait and cannot be resumed, so the second page is reached by a
  // new rig that has the key from the start.
  ViewerRig next(18);
  next.terminal.Type(KeyEnter);
  EXPECT_FALSE(next.Show());
  EXPECT_EQ(next.Row(6), next.Padded(next.Line(0)));
  EXPECT_TRUE(next.AttrRun(6, 1, 69, kEmphasis));
  next.ExpectBlankRows(7, 24);
  next.ExpectOffer();
}

TEST(ShowReport, NineteenthLineOpensTheSecondPage) {
  ViewerRig rig(19);
  rig.terminal.Type(KeyF1);  // any key but ESC turns the page
  EXPECT_FALSE(rig.Show());
  EXPECT_EQ(rig.Row(6), rig.Padded(rig.Line(20)));
  EXPECT_TRUE(rig.AttrRun(6, 1, 80, kNormal));
  EXPECT_EQ(rig.Row(7), rig.Padded(rig.Line(0)));
  EXPECT_TRUE(rig.AttrRun(7, 1, 69, kEmphasis));
  rig.ExpectBlankRows(8, 24);
  rig.ExpectOffer();
}

// The total minutes alone decide whether a line is shown, and zero and negative totals both hide
// it. Here F102 and F103 drop out, and the totals move up to row 7 right below F101.
TEST(ShowReport, LinesWithoutMinutesAreSkipped) {
  ViewerRig rig(3);
  rig.report.lines[3].totalMinutes = 0;  // F102 has class sums but no total
  rig.report.lines[4].totalMinutes = -7;
  EXPECT_FALSE(rig.Show());
  EXPECT_EQ(rig.Text(6, 1, 8), "F101    ");
  EXPECT_EQ(rig.Text(7, 1, 8), "Total...");
}

// Leaving at the first page clears rows 6 to 24 but keeps the prompt on row 25.
TEST(ShowReport, EscAtAPageWaitLeavesWithoutTotalsOrOffer) {
  ViewerRig rig(30);
  rig.terminal.Type(KeyEsc);
  EXPECT_TRUE(rig.Show());
  rig.ExpectBlankRows(6, 24);
  rig.ExpectPageWait();
  EXPECT_TRUE(rig.printer.printed.empty());
}

// Keys typed ahead are already waiting when the page ends, unlike those given with Type. The
// viewer drops them first, so a stray ESC cannot close a page nobody has seen.
TEST(ShowReport, PageWaitDiscardsKeysTypedAhead) {
  ViewerRig rig(18);
  rig.terminal.TypeAhead({KeyEsc});
  EXPECT_FALSE(rig.Show()) << "the ESC typed before the wait does not leave the report";
  EXPECT_EQ(rig.terminal.discarded, 1);
  rig.ExpectPageWait();
}

TEST(ShowReport, PrintsOnPOrLowerCaseP) {
  for (KeyCode key : {KeyCode{'P'}, KeyCode{'p'}}) {
    SCOPED_TRACE(key);
    ViewerRig rig(20);
    // Twenty lines need two pages, so ENTER turns the page before the key answers the offer. The
    // second page holds two lines and then the totals on row 8, but the print job must contain the
    // whole report.
    rig.terminal.Type({KeyEnter, key});
    EXPECT_TRUE(rig.Show());
    EXPECT_EQ(rig.printer.printed, PrintJob(rig.report, rig.state.texts));
    EXPECT_EQ(rig.terminal.beeps, 0);
    rig.ExpectOffer();  // the screen stays as it was
    EXPECT_EQ(rig.Row(8), rig.Padded(rig.Line(0)));
  }
}

// ESC at the offer behaves like the other keys here and leaves the offer on the screen; only at a
// page wait does it clear the lines.
TEST(ShowReport, AnyOtherKeyAtTheOfferReturnsWithoutPrinting) {
  for (KeyCode key : {KeyEnter, KeyEsc, KeyCode{'x'}, KeyF1, KeyDown}) {
    SCOPED_TRACE(key);
    ViewerRig rig(2);
    rig.terminal.Type(key);
    EXPECT_TRUE(rig.Show());
    EXPECT_TRUE(rig.printer.printed.empty());
    rig.ExpectOffer();
  }
}

TEST(ShowReport, MonthsReportNamesItsLinesAfterTheMonths) {
  ViewerRig rig(0);
  rig.report.request.kind = ReportKind::MonthsForYear;
  rig.state.ingest.forums.count = 1;
  for (int month : {12, 1, 3}) rig.AddMinutes(month, 5);
  EXPECT_FALSE(rig.Show());
  // Five tenths print as ".5" with no zero before the point, flush right in a field that ends at
  // column 18.
  EXPECT_EQ(rig.Text(6, 1, 18), "JAN" + std::string(13, ' ') + ".5");
  EXPECT_EQ(rig.Text(7, 1, 9), "MAR      ");
  EXPECT_EQ(rig.Text(8, 1, 9), "DEC      ");
  EXPECT_EQ(rig.Text(9, 1, 9), "Total... ");
  EXPECT_EQ(rig.report.lines[2].name, testkit::NameOf("FEB")) << "every month line is named";
}

TEST(ShowReport, TooWideSumsShowStarsOnScreenAndPaper) {
  ViewerRig rig(1);
  // Together with the 20 tenths from the rig this makes 1000020, or 100002.0 minutes: eight
  // characters for a field of seven. The cost set below is 100000 dollars, also too wide. Both
  // lines are changed so that the totals overflow as well.
  rig.AddMinutes(2, 1000000);
  rig.report.lines[2].totalCost = rig.report.lines[0].totalCost = 1000000000;
  rig.terminal.Type('P');
  EXPECT_TRUE(rig.Show());
  EXPECT_EQ(rig.Text(6, 54, 69), "******* ********");
  EXPECT_EQ(rig.Text(7, 54, 69), "******* ********");
  EXPECT_EQ(rig.Line(2).substr(53), "******* ********");
  EXPECT_EQ(rig.Line(0).substr(53), "******* ********");
  EXPECT_NE(rig.printer.printed.find("    " + rig.Line(2) + "\r\n \r\n    " + rig.Line(0) + "\r\n"), std::string::npos);
}

// The printed heading with the four blanks and the line ends.
std::string Heading() {
  return "    " + kTitle + "\r\n    \r\n    " + kBaudHeading + "\r\n    " + kForumHeading + "\r\n    " + kRule + "\r\n";
}

TEST(PrintJob, NoLinesGivesTheHeadingBlankLineTotalsAndFormFeed) {
  ViewerRig rig(0);
  testkit::NameLines(rig.report, rig.state);
  EXPECT_EQ(PrintJob(rig.report, rig.state.texts),
            Heading() + " \r\n    Total..." + std::string(61, ' ') + "\r\n\f\r\n");
}

// A printed page holds 45 lines. The form feed and the new heading follow the 45th line at once,
// without waiting for a 46th, so a report of exactly 45 lines prints its totals alone on a second
// page. With 44 the totals stay on the first.
TEST(PrintJob, FortyFiveLinesFillAPageAndFortySixOpenTheNext) {
  for (int lines : {44, 45, 46}) {
    SCOPED_TRACE(lines);
    ViewerRig rig(lines);
    testkit::NameLines(rig.report, rig.state);
    std::string expected = Heading();
    for (int k = 2; k <= lines + 1; ++k) {
      expected += "    " + rig.Line(k) + "\r\n";
      if (k == 46) expected += "\f\r\n" + Heading();
    }
    expected += " \r\n    " + rig.Line(0) + "\r\n\f\r\n";
    EXPECT_EQ(PrintJob(rig.report, rig.state.texts), expected);
  }
}

// The whole job, with its form feeds, has to reach the printer as one piece; the counting printer
// would show a job sent line by line.
TEST(PrintReport, SendsTheWholeJobInOneCall) {
  struct CountingPrinter : PrinterDevice {
    bool Print(std::string_view bytes) override {
      ++calls;
      printed.append(bytes);
      return true;
    }
    int calls = 0;
    std::string printed;
  } printer;
  testkit::TestRig rig(printer);
  ProgramState& state = rig.state;
  testkit::FillForums(state, {"A", "B"});
  Report report;
  ClearReportLines(report.lines);
  testkit::NameLines(report, state);
  EXPECT_TRUE(PrintReport(state, report));
  EXPECT_EQ(printer.calls, 1);
  EXPECT_EQ(printer.printed, PrintJob(report, state.texts));
}

const std::string kNoticeRow = "Report could not be printed to TOLLIX.PRN." + std::string(12, ' ') +
                               " [ENTER] " + " to Continue ..." + ".";  // column 80 keeps the offer's "."

// The first rig stops at the notice to look at it: the message in the alert colour up to column
// 54, the key name inverse in columns 55 to 63, and one beep. The second rig answers with ENTER,
// after which row 25 is blank and the viewer returns.
TEST(ShowReport, FailingPrinterShowsANoticeThenReturns) {
  ViewerRig rig(2);
  rig.printer.failing = true;
  rig.terminal.Type('P');
  EXPECT_FALSE(rig.Show()) << "waits at the notice";
  EXPECT_EQ(rig.Row(25), kNoticeRow);
  EXPECT_TRUE(rig.AttrRun(25, 1, 54, rig.state.display.colours.alert));
  EXPECT_TRUE(rig.AttrRun(25, 55, 63, kInverse));
  EXPECT_EQ(rig.terminal.beeps, 1);
  EXPECT_EQ(rig.Row(8), rig.Padded(rig.Line(0))) << "the report stays on the screen";

  ViewerRig done(2);
  done.printer.failing = true;
  done.terminal.Type({'p', KeyEnter});
  EXPECT_TRUE(done.Show());
  done.ExpectBlankRows(25, 25);
  EXPECT_TRUE(done.printer.printed.empty());
}

TEST(ShowReport, FilePrinterAppendsToTollixPrn) {
  // Declared before the printer and the rig, so it is destroyed after both of them. The printer's
  // file is named without a path.
  testkit::ScratchDirectory directory;
  FilePrinter printer;
  testkit::TestRig rig(printer);
  ProgramState& state = rig.state;
  testkit::FillForums(state, {"A"});
  Report report;
  ClearReportLines(report.lines);
  testkit::NameLines(report, state);
  // Text already in the file must survive, with the new job following it directly.
  testkit::WriteFile("TOLLIX.PRN", "earlier\r\n");
  rig.terminal.Type('P');
  // Called directly, so a wait after printing would throw KeysExhausted and fail the test. No line
  // has minutes, so the only key needed is the one for the offer.
  ShowReport(state, report);
  EXPECT_EQ(testkit::ReadFile("TOLLIX.PRN"), "earlier\r\n" + PrintJob(report, state.texts));
  EXPECT_EQ(rig.terminal.beeps, 0);
}

TEST(ShowReport, FilePrinterFacingADirectoryShowsTheNotice) {
  testkit::ScratchDirectory directory;
  // A directory that already has the printer file's name makes opening the file fail without any
  // change to access rights.
  std::filesystem::create_directory("TOLLIX.PRN");
  FilePrinter printer;
  testkit::TestRig rig(printer);
  ProgramState& state = rig.state;
  testkit::FillForums(state, {"A"});
  Report report;
  ClearReportLines(report.lines);
  testkit::NameLines(report, state);
  rig.terminal.Type('P');
  // No key is left for the notice, so the exception itself proves that the viewer stopped there;
  // the screen and the beep can still be checked afterwards.
  EXPECT_THROW(ShowReport(state, report), KeysExhausted) << "waits at the notice";
  EXPECT_EQ(rig.console.screen.RowText(25), kNoticeRow);
  EXPECT_EQ(rig.terminal.beeps, 1);
  EXPECT_TRUE(std::filesystem::is_directory("TOLLIX.PRN"));
}

}  // namespace
}  // namespace tollix
