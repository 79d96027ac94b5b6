// tollix-report: the reports of TOLLIX, or the check of its logs, on standard output or in the
// file that -o names. It runs the program's own load without a terminal, and writes no other file.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

#include "base/escaped_text.h"
#include "tollix_report/option_values.h"
#include "tollix_report/output_target.h"
#include "tollix_report/plans_file.h"
#include "tollix_report/report_options.h"
#include "tollix_report/source_reading.h"
#include "platform/locale.h"
#include "platform/output_file.h"
#include "platform/system.h"

namespace {

using namespace tollix;

constexpr int kDone = 0;
constexpr int kWrongCommandLine = 2;
constexpr int kFailed = 4;

// A failed write leaves the stream's error set, which Finish reports.
void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Every byte out, or a message and kFailed.
int Finish(int status) {
  // Small outputs may sit in the buffer until this flush, while ferror also catches a write that
  // failed earlier.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "tollix-report: cannot write the output: %s\n", std::strerror(errno));
    return kFailed;
  }
  return status;
}

// A fault of the command line, its message escaped: the message, then where to read more, and
// nothing else.
int UsageFault(const std::string& message) {
  std::fprintf(stderr, "tollix-report: %s\nTry 'tollix-report --help' for more information.\n", message.c_str());
  return kWrongCommandLine;
}

int WrongCommandLine(const std::string& problem) { return UsageFault(EscapedText(problem, LocaleIsUtf8())); }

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
  RealSystem system;
  SourcesRead read = ReadSources(system, request, outputPath);
  if (const int status = read.FaultStatus(); status != 0) {
    // A wrong command line is said alone, as every other one is; the rest, each as met.
    for (const SourceFault& fault : read.faults) {
      if (status == kWrongCommandLine && fault.status == kWrongCommandLine) return UsageFault(fault.message);
      if (status != kWrongCommandLine) std::fprintf(stderr, "tollix-report: %s\n", fault.message.c_str());
    }
    return status;
  }
  const RunOutput output = RunOnSources(read, request, LookOfStandardOutput());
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
    if (parsed.request.command != ReportCommand::Plans) return Run(parsed.request);
    // The plans file is read whole before any directory is entered, from the starting
    // directory; a fault in it is its one line.
    ReportCommandLine request = parsed.request;
    PlansReading reading = ReadPlansFile(request.plansFile);
    if (!reading.error.empty()) {
      std::fprintf(stderr, "tollix-report: %s\n", EscapedText(reading.error, LocaleIsUtf8()).c_str());
      return kWrongCommandLine;
    }
    // The output may not take the plans file's place, as it may not take a log's.
    if (!request.output.empty() && request.output != "-" && SameFile(request.output.c_str(), request.plansFile.c_str())) {
      return WrongCommandLine("--output=" + request.output + " would replace the plans file " + request.plansFile);
    }
    request.plans = std::move(reading.plans);
    return Run(request);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tollix-report: stopped by an internal error: %s\n", e.what());
    return kFailed;
  }
}
