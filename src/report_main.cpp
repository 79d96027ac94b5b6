// tollix-report: the reports of TOLLIX, or the check of its logs, on standard output or in the
// file that -o names. It runs the program's own load without a terminal, and writes no other file.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "base/escaped_text.h"
#include "tollix_report/option_values.h"
#include "tollix_report/output_target.h"
#include "tollix_report/report_load.h"
#include "tollix_report/report_options.h"
#include "tollix_report/report_run.h"
#include "platform/locale.h"
#include "platform/output_file.h"
#include "platform/system.h"

namespace {

using namespace tollix;

constexpr int kDone = 0;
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

// A fault of the command line: the message, then where to read more, and nothing else.
int WrongCommandLine(const std::string& problem) {
  std::fprintf(stderr, "tollix-report: %s\nTry 'tollix-report --help' for more information.\n",
               EscapedText(problem, LocaleIsUtf8()).c_str());
  return kWrongCommandLine;
}

// The chart's width: COLUMNS when it is a number, else the terminal's when standard output is
// one, else 80; never below 40.
ChartLook LookOfStandardOutput() {
  constexpr int kNarrowest = 40;
  ChartLook look;
  look.utf8 = LocaleIsUtf8();
  winsize size{};
  if (const std::optional<int> columns = ReadColumnsSetting(std::getenv("COLUMNS"))) {
    look.width = *columns;
  } else if (::isatty(STDOUT_FILENO) && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    look.width = size.ws_col;
  }
  look.width = std::max(look.width, kNarrowest);
  return look;
}

// The printer's bytes hold the logs' names as they are, escape sequences and all: they go to a
// file or to lp, never to a terminal.
bool PrintGoesToTerminal(const ReportCommandLine& request) {
  const bool toStandardOutput = request.output.empty() || request.output == "-";
  return request.format->name == "print" && request.command != ReportCommand::Check && toStandardOutput &&
         ::isatty(STDOUT_FILENO);
}

int Run(const ReportCommandLine& request) {
  // -o FILE is taken from the directory the program started in, as the shell completed it.
  const bool toFile = !request.output.empty() && request.output != "-";
  const std::string outputPath = toFile ? PathFromHere(request.output) : std::string();
  for (const std::string& directory : request.directories) {
    if (::chdir(directory.c_str()) != 0) {
      const int error = errno;
      std::fprintf(stderr, "tollix-report: cannot change to directory %s: %s\n",
                   EscapedText(directory, LocaleIsUtf8()).c_str(), std::strerror(error));
      return kFailed;
    }
  }
  RealSystem system;
  const auto run = std::make_unique<ReportRun>(system);
  if (toFile) {
    if (const std::string replaced = SourceFileAt(outputPath, ".", *run); !replaced.empty()) {
      return WrongCommandLine("--output=" + request.output + " would replace " + replaced + " of the directory read");
    }
  }
  const LoadOutcome outcome = LoadForReport(*run);
  if (!outcome.setupUsable) {
    std::fprintf(stderr, "tollix-report: the setup file %s cannot be used: %s\n", outcome.setupName.c_str(),
                 outcome.setupProblem.c_str());
    return kSetupUnusable;
  }
  const RunOutput output = RunReportCommand(*run, outcome, request, LookOfStandardOutput());
  for (const std::string& line : output.errors) std::fprintf(stderr, "tollix-report: %s\n", line.c_str());
  if (!toFile) {
    Write(output.out);
    return Finish(output.status);
  }
  if (const int error = WriteOutputFile(outputPath, output.out); error != 0) {
    std::fprintf(stderr, "tollix-report: cannot write %s: %s\n", EscapedText(request.output, LocaleIsUtf8()).c_str(),
                 std::strerror(error));
    return kFailed;
  }
  return output.status;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::setlocale(LC_ALL, "");
  const ParsedCommandLine parsed = ParseReportCommandLine(argc, argv);
  if (!parsed.problem.empty()) return WrongCommandLine(parsed.problem);
  switch (parsed.request.command) {
    case ReportCommand::Help:
      std::fputs(ReportHelp().c_str(), stdout);
      return Finish(kDone);
    case ReportCommand::Version:
      std::fputs("tollix-report " TOLLIX_VERSION "\n", stdout);
      return Finish(kDone);
    default:
      break;
  }
  if (PrintGoesToTerminal(parsed.request)) {
    std::fputs("tollix-report: -f print writes printer bytes: send them to a file or to lp\n", stderr);
    return kWrongCommandLine;
  }
  try {
    return Run(parsed.request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tollix-report: stopped by an internal error: %s\n", e.what());
    return kFailed;
  }
}
