// tollix-report's command line: the command (forums, months, check), the report it asks for, the
// output format and the directory, read with getopt_long into one request.
#pragma once

#include <string>
#include <vector>

#include "export/report_formats.h"
#include "model/report.h"

namespace tollix {

enum class ReportCommand { Forums, Months, Check, Help, Version };

struct ReportCommandLine {
  ReportCommand command = ReportCommand::Forums;
  const ReportFormat* format = &ReportFormats().front();  // text unless -f names another
  ReportRequest report;  // forums and months: the kind and its period
  std::vector<std::string> directories;  // -C, in the order given, each from the one before
};

struct ParsedCommandLine {
  ReportCommandLine request;
  std::string problem;  // not empty: the command line is wrong, and this says why
};

ParsedCommandLine ParseReportCommandLine(int argc, char* argv[]);

// The usage lines for standard error after a wrong command line, and the whole help.
const char* ReportUsage();
std::string ReportHelp();

}  // namespace tollix
