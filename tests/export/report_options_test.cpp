// tollix-report's command line: what each one asks for, and which are wrong.
#include "export/report_options.h"

#include <gtest/gtest.h>

#include "export_rig.h"

namespace tollix {
namespace {

using testkit::Parse;

// Takes the eight digits without dashes, as in 19940214. Exactly eight characters are copied and
// no terminator, so a shorter text would be read past its end.
DayText Day(const char* text) {
  DayText day;
  std::copy_n(text, 8, day.begin());
  return day;
}

TEST(ReportOptions, WhatEachCommandLineAsksFor) {
  using enum ReportKind;
  // A month or day of 0 means none was given, which is how a whole year, a period and the months
  // report appear. Check, help and version name no report, yet their rows still expect the text
  // format and ForumsByYear: those are the values a request holds when no word changes them. In
  // the forums -h row, help wins over the command already named.
  const struct {
    std::vector<std::string> words;
    ReportCommand command;
    const char* format;
    ReportKind kind;
    int month, day;
  } cases[] = {
      {{"forums"}, ReportCommand::Forums, "text", ForumsByYear, 0, 0},
      {{"forums", "mar"}, ReportCommand::Forums, "text", ForumsForMonth, 3, 0},
      {{"forums", "Dec", "31"}, ReportCommand::Forums, "text", ForumsForDay, 12, 31},
      {{"forums", "02", "5"}, ReportCommand::Forums, "text", ForumsForDay, 2, 5},
      {{"-f", "csv", "forums", "12"}, ReportCommand::Forums, "csv", ForumsForMonth, 12, 0},
      {{"forums", "--format=json"}, ReportCommand::Forums, "json", ForumsByYear, 0, 0},
      {{"forums", "--from=1994-02-14", "--to", "1994-03-05"}, ReportCommand::Forums, "text", ForumsForPeriod, 0, 0},
      {{"-fprint", "months"}, ReportCommand::Months, "print", MonthsForYear, 0, 0},
      {{"-f", "chart", "--", "months"}, ReportCommand::Months, "chart", MonthsForYear, 0, 0},
      {{"check"}, ReportCommand::Check, "text", ForumsByYear, 0, 0},
      {{"--help"}, ReportCommand::Help, "text", ForumsByYear, 0, 0},
      {{"forums", "-h"}, ReportCommand::Help, "text", ForumsByYear, 0, 0},
      {{"--version"}, ReportCommand::Version, "text", ForumsByYear, 0, 0},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Parse(c.words);
    // Every row runs through the same expectations, so the words are printed with a failure to
    // tell which row it was.
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.request.command, c.command);
    EXPECT_EQ(parsed.request.format->name, c.format);
    EXPECT_EQ(parsed.request.report.kind, c.kind);
    EXPECT_EQ(parsed.request.report.month, c.month);
    EXPECT_EQ(parsed.request.report.day, c.day);
  }
  // The table checks only the kind of a period; its two bounds are checked here. The dashes are
  // gone from the stored days: 1994-02-14 is held as 19940214.
  const ParsedCommandLine period = Parse({"forums", "--from=1994-02-14", "--to=1994-03-05"});
  EXPECT_EQ(period.request.report.from, Day("19940214"));
  EXPECT_EQ(period.request.report.to, Day("19940305"));
  // A repeated directory option adds to the list instead of replacing the earlier one, and the
  // short and long spellings share that list in command-line order.
  EXPECT_EQ(Parse({"-C", "a", "--directory=b", "check"}).request.directories, (std::vector<std::string>{"a", "b"}));
}

// The help lists the formats of the table, each with its summary, in the table's order.
TEST(ReportOptions, HelpListsEveryFormat) {
  const std::string help = ReportHelp();
  size_t at = 0;
  for (const ReportFormat& format : ReportFormats()) {
    // The expected line is 23 blanks, the name padded to seven columns, then the summary; chart,
    // with five letters, gets two blanks. A name may have at most seven letters, as the
    // subtraction is unsigned and would wrap round.
    const std::string line = std::string(23, ' ') + std::string(format.name) +
                             std::string(7 - format.name.size(), ' ') + std::string(format.summary) + "\n";
    // Searching from the previous match is what checks the order: a format listed too early in the
    // help is not found.
    const size_t found = help.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    // After a miss the position stays where it was, since npos as a start would make every later
    // format fail too.
    at = found == std::string::npos ? at : found;
  }
}

TEST(ReportOptions, WrongCommandLines) {
  // Each message is compared whole, so a change of wording in the parser must be made here as
  // well. Rows with a single fault pin down its message; the dates show that both the shape
  // (1994-2-14 lacks a digit) and the calendar (February 30) are checked.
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
  // Kept out of the table because its message is put together at run time from the format names,
  // so a new format needs no change here.
  EXPECT_EQ(Parse({"-f", "xml", "forums"}).problem, "unknown format xml: " + FormatNames());
  // The same day at both ends is a valid period of one day: only a start later than the end is
  // refused.
  EXPECT_EQ(Parse({"forums", "--from=2000-02-29", "--to=2000-02-29"}).problem, "") << "2000 was a leap year";
  // Years divisible by 100 are leap years only when 400 divides them too. Just the presence of a
  // problem is checked here, not its text.
  EXPECT_NE(Parse({"forums", "--from=1900-02-29", "--to=1900-03-01"}).problem, "") << "1900 was not";
}

}  // namespace
}  // namespace tollix
