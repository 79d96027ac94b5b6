// What the tests of tollix-report stand on: the report fixture in a scratch directory, and
// tollix-report's steps run there on the quiet terminal, with fixed system figures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tollix_report/report_load.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_options.h"
#include "tollix_report/report_run.h"
#include "reports/builders.h"
#include "support/test_rig.h"

namespace tollix::testkit {

inline std::filesystem::path SourcePath(const std::string& relative) {
  return std::filesystem::path(TOLLIX_SOURCE_DIR) / relative;
}

// The fixture's logs and setup file, copied into the current directory: three months, both baud
// classes, a free forum (HELPDESK), 101 forums (so ZOOLOGY and ZYMURGY go to CatchAll) and names
// with a code page 437 letter, a quote and a backslash.
inline void CopyReportFixture() {
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("tests/tollix_report/fixture"))) {
    std::filesystem::copy_file(entry.path(), entry.path().filename());
  }
}

// A command line as tollix-report reads it, from the words after the program's name.
inline ParsedCommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "tollix-report");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return ParseReportCommandLine(static_cast<int>(words.size()), argv.data());
}

// tollix-report's run, without a terminal as the program has it, dated 03-15-1994.
struct ExportRig {
  ExportRig() { system.today = CalendarDate{1994, 3, 15}; }
  FixedSystem system;
  ReportRun run{system};
  ReportRun& state = run;
};

// What tollix-report does for the command line (its words after the program's name) on the logs
// of the current directory: the load, then the command as the program runs it.
inline RunOutput RunCommand(std::vector<std::string> words, const ChartLook& look = {}) {
  ExportRig rig;
  const ParsedCommandLine parsed = Parse(std::move(words));
  EXPECT_EQ(parsed.problem, "");
  const LoadOutcome outcome = LoadForReport(rig.state);
  return RunReportCommand(rig.state, outcome, parsed.request, look);
}

// What it writes on standard output.
inline std::string ReportOutput(std::vector<std::string> words, const ChartLook& look = {}) {
  return RunCommand(std::move(words), look).out;
}

}  // namespace tollix::testkit
