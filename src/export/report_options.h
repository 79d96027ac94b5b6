// tollix-report's command line: the command (forums, months, check), its period, the output
// format and the directory, read with getopt_long into one request.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tollix {

enum class ReportCommand { Forums, Months, Check, Help, Version };
enum class ReportFormat { Text, Print, Csv, Json, Chart };

// A day as the usage records hold dates: "YYYYMMDD".
using DayText = std::array<char, 8>;

struct ReportRequest {
  ReportCommand command = ReportCommand::Forums;
  ReportFormat format = ReportFormat::Text;
  int month = 0;  // forums for one month (1-12), or for one day with `day`; 0 for the year
  int day = 0;    // 1-31
  bool period = false;  // forums from `from` to `to`, both days included
  DayText from{};
  DayText to{};
  std::vector<std::string> directories;  // -C, in the order given, each from the one before
};

struct ParsedCommandLine {
  ReportRequest request;
  std::string problem;  // not empty: the command line is wrong, and this says why
};

ParsedCommandLine ParseReportCommandLine(int argc, char* argv[]);

// The usage lines for standard error after a wrong command line, and the whole help.
const char* ReportUsage();
const char* ReportHelp();

// "1994-03-05" from "19940305".
std::string IsoDay(const DayText& day);

}  // namespace tollix
