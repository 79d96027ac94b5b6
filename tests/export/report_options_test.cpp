// tollix-report's command line: what each one asks for, and which are wrong.
#include "export/report_options.h"

#include <gtest/gtest.h>

#include "export_rig.h"

namespace tollix {
namespace {

using testkit::Parse;

DayText Day(const char* text) {
  DayText day;
  std::copy_n(text, 8, day.begin());
  return day;
}

TEST(ReportOptions, WhatEachCommandLineAsksFor) {
  const struct {
    std::vector<std::string> words;
    ReportCommand command;
    ReportFormat format;
    int month, day;
    bool period;
  } cases[] = {
      {{"forums"}, ReportCommand::Forums, ReportFormat::Text, 0, 0, false},
      {{"forums", "mar"}, ReportCommand::Forums, ReportFormat::Text, 3, 0, false},
      {{"forums", "Dec", "31"}, ReportCommand::Forums, ReportFormat::Text, 12, 31, false},
      {{"forums", "02", "5"}, ReportCommand::Forums, ReportFormat::Text, 2, 5, false},
      {{"-f", "csv", "forums", "12"}, ReportCommand::Forums, ReportFormat::Csv, 12, 0, false},
      {{"forums", "--format=json"}, ReportCommand::Forums, ReportFormat::Json, 0, 0, false},
      {{"forums", "--from=1994-02-14", "--to", "1994-03-05"}, ReportCommand::Forums, ReportFormat::Text, 0, 0, true},
      {{"-fprint", "months"}, ReportCommand::Months, ReportFormat::Print, 0, 0, false},
      {{"-f", "chart", "--", "months"}, ReportCommand::Months, ReportFormat::Chart, 0, 0, false},
      {{"check"}, ReportCommand::Check, ReportFormat::Text, 0, 0, false},
      {{"--help"}, ReportCommand::Help, ReportFormat::Text, 0, 0, false},
      {{"forums", "-h"}, ReportCommand::Help, ReportFormat::Text, 0, 0, false},
      {{"--version"}, ReportCommand::Version, ReportFormat::Text, 0, 0, false},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Parse(c.words);
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.request.command, c.command);
    EXPECT_EQ(parsed.request.format, c.format);
    EXPECT_EQ(parsed.request.month, c.month);
    EXPECT_EQ(parsed.request.day, c.day);
    EXPECT_EQ(parsed.request.period, c.period);
  }
  const ParsedCommandLine period = Parse({"forums", "--from=1994-02-14", "--to=1994-03-05"});
  EXPECT_EQ(period.request.from, Day("19940214"));
  EXPECT_EQ(period.request.to, Day("19940305"));
  EXPECT_EQ(Parse({"-C", "a", "--directory=b", "check"}).request.directories, (std::vector<std::string>{"a", "b"}));
}

TEST(ReportOptions, WrongCommandLines) {
  const struct {
    std::vector<std::string> words;
    const char* problem;
  } cases[] = {
      {{}, "no command: forums, months or check"},
      {{"year"}, "unknown command year: forums, months or check"},
      {{"--bogus", "forums"}, "unknown option --bogus"},
      {{"-x", "forums"}, "unknown option -x"},
      {{"forums", "-f"}, "option -f needs an argument"},
      {{"forums", "--directory"}, "option --directory needs an argument"},
      {{"-f", "xml", "forums"}, "unknown format xml: text, print, csv, json or chart"},
      {{"forums", "13"}, "no such month: 13 (JAN..DEC or 1..12)"},
      {{"forums", "0"}, "no such month: 0 (JAN..DEC or 1..12)"},
      {{"forums", "MARCH"}, "no such month: MARCH (JAN..DEC or 1..12)"},
      {{"forums", "mar", "32"}, "no such day: 32 (1..31)"},
      {{"forums", "mar", "0"}, "no such day: 0 (1..31)"},
      {{"forums", "mar", "5", "6"}, "forums takes a month and a day at most: 6"},
      {{"months", "mar"}, "months takes no argument: mar"},
      {{"check", "AUTOSIG.MAR"}, "check takes no argument: AUTOSIG.MAR"},
      {{"-f", "csv", "check"}, "check takes no format"},
      {{"forums", "--from=1994-2-14", "--to=1994-03-05"}, "--from takes a day as YYYY-MM-DD: 1994-2-14"},
      {{"forums", "--from=1994-02-14", "--to=1994-02-30"}, "--to takes a day as YYYY-MM-DD: 1994-02-30"},
      {{"forums", "--from=1994-02-14"}, "--from and --to go together"},
      {{"forums", "--from=1994-03-05", "--to=1994-02-14"}, "--from is after --to"},
      {{"forums", "mar", "--from=1994-02-14", "--to=1994-03-05"}, "a period takes no month or day"},
      {{"months", "--from=1994-02-14", "--to=1994-03-05"}, "--from and --to are for forums only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Parse(c.words).problem, c.problem);
  }
  EXPECT_EQ(Parse({"forums", "--from=2000-02-29", "--to=2000-02-29"}).problem, "") << "2000 was a leap year";
  EXPECT_NE(Parse({"forums", "--from=1900-02-29", "--to=1900-03-01"}).problem, "") << "1900 was not";
}

}  // namespace
}  // namespace tollix
