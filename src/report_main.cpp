// tollix-report: the reports of TOLLIX, or the check of its logs, on standard output. It runs the
// program's own load on a terminal that shows nothing, and writes no file.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/console.h"
#include "console/printer.h"
#include "export/chart_format.h"
#include "export/log_check.h"
#include "export/quiet_terminal.h"
#include "export/report_build.h"
#include "export/report_load.h"
#include "export/report_options.h"
#include "export/report_output.h"
#include "platform/locale.h"
#include "platform/system.h"
#include "program/program_state.h"

namespace {

using namespace tollix;

constexpr int kDone = 0;
constexpr int kFindings = 1;
constexpr int kWrongCommandLine = 2;
constexpr int kSetupUnusable = 3;
constexpr int kFailed = 4;

// A failed write leaves the stream's error set, which Finish reports.
void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Every byte out, or a message and kFailed.
int Finish(int status) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tollix-report: cannot write the output: %s\n", std::strerror(errno));
    return kFailed;
  }
  return status;
}

ChartLook LookOfStandardOutput() {
  ChartLook look;
  look.utf8 = LocaleIsUtf8();
  winsize size{};
  if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    look.width = size.ws_col;
  }
  return look;
}

int Run(const ReportRequest& request) {
  for (const std::string& directory : request.directories) {
    if (::chdir(directory.c_str()) != 0) {
      std::fprintf(stderr, "tollix-report: cannot change to directory %s: %s\n", directory.c_str(),
                   std::strerror(errno));
      return kFailed;
    }
  }
  QuietTerminal terminal;
  Console console(terminal);
  RealSystem system;
  MemoryPrinter printer;  // the load never prints; the print format builds the bytes itself
  const auto state = std::make_unique<ProgramState>(console, system, printer);
  const LoadOutcome outcome = LoadForReport(*state);
  if (!outcome.setupUsable) {
    std::fprintf(stderr, "tollix-report: the setup file %s cannot be used: %s\n", outcome.setupName.c_str(),
                 outcome.setupProblem.c_str());
    return kSetupUnusable;
  }
  if (request.command == ReportCommand::Check) {
    const CheckOutcome check = CheckLogs(*state);
    for (const std::string& line : check.findings) Write(line + "\n");
    for (const std::string& line : check.summaries) Write(line + "\n");
    return Finish(check.findings.empty() ? kDone : kFindings);
  }
  for (const std::string& note : LoadNotes(*state, outcome)) std::fprintf(stderr, "tollix-report: %s\n", note.c_str());
  BuildRequestedReport(*state, request);
  Write(FormatReport(*state, request, outcome, request.format == ReportFormat::Chart ? LookOfStandardOutput() : ChartLook{}));
  return Finish(kDone);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::setlocale(LC_ALL, "");
  const ParsedCommandLine parsed = ParseReportCommandLine(argc, argv);
  if (!parsed.problem.empty()) {
    std::fprintf(stderr, "tollix-report: %s\n%sTry 'tollix-report --help' for more information.\n",
                 parsed.problem.c_str(), ReportUsage());
    return kWrongCommandLine;
  }
  switch (parsed.request.command) {
    case ReportCommand::Help:
      std::fputs(ReportHelp(), stdout);
      return Finish(kDone);
    case ReportCommand::Version:
      std::fputs("tollix-report " TOLLIX_VERSION "\n", stdout);
      return Finish(kDone);
    default:
      break;
  }
  try {
    return Run(parsed.request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tollix-report: stopped by an internal error: %s\n", e.what());
    return kFailed;
  }
}
