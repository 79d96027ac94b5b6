// The printed report: pages of the five heading lines and 45 report lines, four blanks in.
#include "reports/printout.h"

#include "reports/report_text.h"
#include "reports/viewer.h"

namespace tollix {

namespace {

constexpr std::string_view kIndent = "    ";
constexpr std::string_view kLineEnd = "\r\n";
constexpr int kFirstLineCounter = 6;  // the heading takes printed lines 1 to 5
constexpr int kLastLineCounter = 50;

void AppendLine(std::string& job, std::string_view text) {
  job += kIndent;
  job += text;
  job += kLineEnd;
}

void AppendHeading(std::string& job, const ProgramState& state) {
  for (size_t entry : {heading::kPrintTitle, heading::kReportLabelRow, heading::kBaudHeading, heading::kColumnHeading,
                       heading::kRuleLine}) {
    AppendLine(job, state.texts.headingLines[entry]);
  }
}

void AppendFormFeed(std::string& job, const ProgramState& state) {
  job.push_back(state.reports.formFeed);
  job += kLineEnd;
}

}  // namespace

std::string PrintJob(const ProgramState& state) {
  const int count = ReportLineCount(state);
  std::string job;
  job.reserve(static_cast<size_t>(count + 16) * 80);
  AppendHeading(job, state);
  int counter = kFirstLineCounter;
  for (int k = 1; k <= count; ++k) {
    const ReportLine& line = state.reports.lines[static_cast<size_t>(k)];
    if (!HasMinutes(line)) continue;
    AppendLine(job, FormatReportLine(line));
    if (++counter <= kLastLineCounter) continue;
    AppendFormFeed(job, state);
    AppendHeading(job, state);
    counter = kFirstLineCounter;
  }
  job += " ";
  job += kLineEnd;
  AppendLine(job, FormatReportLine(state.reports.lines[0]));
  AppendFormFeed(job, state);
  return job;
}

}  // namespace tollix
