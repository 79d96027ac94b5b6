// The printed report: pages of the five heading lines and 45 report lines, four blanks in.
#include "reports/printout.h"

#include "reports/report_label.h"
#include "reports/report_text.h"

namespace tollix {

namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kFormFeed = 12;
// The counter holds the printed line that the next report line takes: 6 to 50, so 45 to a page.
constexpr int kFirstLineCounter = 6;  // the heading takes printed lines 1 to 5
constexpr int kLastLineCounter = 50;

void AppendLine(std::string& job, std::string_view text) {
  job += kIndent;
  job += text;
  job += kLineEnd;
}

void AppendFormFeed(std::string& job) {
  job.push_back(kFormFeed);
  job += kLineEnd;
}

}  // namespace

// The heading array holds views, so the title needs a named string that lives until the last
// heading is appended.
std::string PrintJob(const Report& report, const ShellTexts& texts) {
  const std::string title = PrintTitle(report, texts.headingLines[heading::kPrintTitle]);
  const std::string_view heading[] = {title, PrintedLabelLine(report), texts.headingLines[heading::kBaudHeading],
                                      ColumnHeading(texts, report.request.kind),
                                      texts.headingLines[heading::kRuleLine]};
  const auto appendHeading = [&](std::string& job) {
    for (std::string_view line : heading) AppendLine(job, line);
  };
  std::string job;
  job.reserve((report.Lines().size() + 16) * 80);
  appendHeading(job);
  int counter = kFirstLineCounter;
  for (const ReportLine& line : report.Lines()) {
    // A line without minutes is not printed and leaves the counter as it is.
    if (!HasMinutes(line)) continue;
    AppendLine(job, FormatReportLine(line));
    // The 45th line moves the counter from 50 to 51 and turns the page at once, even when no line
    // follows: the totals then stand under a fresh heading.
    if (++counter <= kLastLineCounter) continue;
    AppendFormFeed(job);
    appendHeading(job);
    counter = kFirstLineCounter;
  }
  job += " ";
  job += kLineEnd;
  AppendLine(job, FormatReportLine(report.totals()));
  AppendFormFeed(job);
  return job;
}

}  // namespace tollix
