// What the tests of tollix-report stand on: the report fixture in a scratch directory, and
// tollix-report's steps run there on the quiet terminal, with fixed system figures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tollix_report/report_load.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_options.h"
#include "tollix_report/report_run.h"
#include "tollix_report/source_reading.h"
#include "reports/builders.h"
#include "support/test_rig.h"

namespace tollix::testkit {

inline std::filesystem::path SourcePath(const std::string& relative) {
  return std::filesystem::path(TOLLIX_SOURCE_DIR) / relative;
}

// A file's bytes, whole; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a writer wrote against its file in tests/tollix_report/golden/; with TOLLIX_UPDATE_GOLDEN=1
// the file is written anew instead (after a deliberate change: read its diff first).
inline void CompareWithGolden(const std::string& file, const std::string& written) {
  const std::filesystem::path golden = SourcePath("tests/tollix_report/golden") / file;
  if (std::getenv("TOLLIX_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << written;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(golden)) << golden << " is missing";
  EXPECT_EQ(written, FileBytes(golden)) << golden;
}

// The fixture's logs and setup file, copied into the current directory: three months, both baud
// classes, a free forum (HELPDESK), 101 forums (so ZOOLOGY and ZYMURGY go to CatchAll) and names
// with a code page 437 letter, a quote and a backslash. Or another fixture of that folder.
inline void CopyReportFixture(const std::string& fixture = "fixture") {
  for (const auto& entry : std::filesystem::directory_iterator(SourcePath("tests/tollix_report/" + fixture))) {
    std::filesystem::copy_file(entry.path(), entry.path().filename());
  }
}

// The directories of the sources fixture, copied into the current directory: one/, two/ and
// three/, logs of 1993 and 1994 that share records (two and three hold copies of one's), each with
// a setup of its own (three has none), and union/, one directory holding their union.
inline void CopySourcesFixture() {
  std::filesystem::copy(SourcePath("tests/tollix_report/sources"), ".", std::filesystem::copy_options::recursive);
}

// The fixture of years: logs that a directory holds after some years of use, as the navigator
// overwrites a month's log only when the month comes again, or a log kept longer. December 1993
// and January to March 1994, with a March log that kept 1992, 1993 and 1994; days before and after
// the 15th (the cycles that cross the new year); February 30 (no day of the calendar); the free
// forum HELPDESK.
inline void CopyYearsFixture() { CopyReportFixture("years_fixture"); }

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

// tollix-report's whole run on the directories of its -C, each entered from the current one, as
// report_main.cpp runs it: the faults that rule the report out, else what the command writes. It
// ends where it started.
struct SourcesOutput {
  std::vector<SourceFault> faults;
  int faultStatus = 0;
  RunOutput run;
};
inline SourcesOutput RunOnDirectories(std::vector<std::string> words, const std::string& outputPath = {},
                                      FixedSystem system = {}) {
  const std::filesystem::path here = std::filesystem::current_path();
  const ParsedCommandLine parsed = Parse(std::move(words));
  EXPECT_EQ(parsed.problem, "");
  SourcesRead read = ReadSources(system, parsed.request, outputPath);
  SourcesOutput output{read.faults, read.FaultStatus(), {}};
  if (output.faultStatus == 0) output.run = RunOnSources(read, parsed.request, {});
  std::filesystem::current_path(here);  // one directory is read where it is, and left as it is
  return output;
}

}  // namespace tollix::testkit
