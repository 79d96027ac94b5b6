// tollix-report's command line: what each one asks for, and which are wrong.
#include "tollix_report/report_options.h"

#include <functional>

#include <gtest/gtest.h>

#include "report_rig.h"
#include "reports/report_fixtures.h"

namespace tollix {
namespace {

using testkit::Parse;

// Copies exactly eight characters, so the text has to be YYYYMMDD without dashes. "1994-02-14"
// would be cut to "1994-02-", which equals no parsed day.
DayText Day(const char* text) {
  DayText day;
  std::copy_n(text, 8, day.begin());
  return day;
}

TEST(ReportOptions, WhatEachCommandLineAsksFor) {
  using enum ReportKind;
  // The rows without a report of their own (check, help, version) expect the values a request
  // starts with: format text, kind ForumsByYear, month and day 0. A change of those defaults shows
  // up here first.
  const struct {
    // The words after the program's name, which Parse puts in front. Options may stand before or
    // after the command, and a value may follow as its own word, after "=" or, for a short option,
    // joined on as in -fprint. A "--" ends the options, and the word after it is still read as the
    // command.
    std::vector<std::string> words;
    // A request for help wins over a command on the same line: "forums -h" is Help, not Forums.
    ReportCommand command;
    // Chosen in this order: -f, then the extension of the output file, then text. So "a.txt" with
    // -f csv gives csv, and "notes.md", whose extension names no format, falls back to text. In
    // "x.html/report" the dot belongs to the directory, so that is text too.
    const char* format;
    // What is given picks the kind: a month ForumsForMonth, a month and a day ForumsForDay, one or
    // both of --from and --to ForumsForPeriod, a month with --cycle-day ForumsForCycle, even when
    // that day is 1. A period word such as 1994-03 stays ForumsForPeriod with a cycle day as well.
    // The records command uses these same kinds to select its days, so "records jan 3" is
    // ForumsForDay.
    ReportKind kind;
    // Zero means not given. Periods leave both at 0, since their days are held in other fields of
    // the request.
    int month, day;
  } cases[] = {
      {{"forums"}, ReportCommand::Forums, "text", ForumsByYear, 0, 0},
      {{"forums", "mar"}, ReportCommand::Forums, "text", ForumsForMonth, 3, 0},
      {{"forums", "Dec", "31"}, ReportCommand::Forums, "text", ForumsForDay, 12, 31},
      {{"forums", "02", "5"}, ReportCommand::Forums, "text", ForumsForDay, 2, 5},
      {{"-f", "csv", "forums", "12"}, ReportCommand::Forums, "csv", ForumsForMonth, 12, 0},
      {{"forums", "--format=json"}, ReportCommand::Forums, "json", ForumsByYear, 0, 0},
      {{"forums", "--from=1994-02-14", "--to", "1994-03-05"}, ReportCommand::Forums, "text", ForumsForPeriod, 0, 0},
      {{"-fprint", "months"}, ReportCommand::Months, "print", MonthsOfYears, 0, 0},
      {{"-f", "chart", "--", "months"}, ReportCommand::Months, "chart", MonthsOfYears, 0, 0},
      {{"records"}, ReportCommand::Records, "text", ForumsByYear, 0, 0},
      {{"-f", "csv", "records", "jan", "3"}, ReportCommand::Records, "csv", ForumsForDay, 1, 3},
      {{"records", "--to=19940305"}, ReportCommand::Records, "text", ForumsForPeriod, 0, 0},
      {{"forums", "--from", "1994-02-14"}, ReportCommand::Forums, "text", ForumsForPeriod, 0, 0},
      {{"forums", "feb", "--cycle-day=14"}, ReportCommand::Forums, "text", ForumsForCycle, 2, 0},
      {{"--cycle-day", "1", "records", "dec"}, ReportCommand::Records, "text", ForumsForCycle, 12, 0},
      {{"months", "--cycle-day=28"}, ReportCommand::Months, "text", MonthsOfYears, 0, 0},
      // A period word: its days are counted at the run, from --today or the local date.
      {{"forums", "1994"}, ReportCommand::Forums, "text", ForumsForPeriod, 0, 0},
      {{"records", "Last-Month", "--today=1994-04-01"}, ReportCommand::Records, "text", ForumsForPeriod, 0, 0},
      {{"forums", "1994-03", "--cycle-day=15"}, ReportCommand::Forums, "text", ForumsForPeriod, 0, 0},
      {{"months", "1994"}, ReportCommand::Months, "text", MonthsOfYears, 0, 0},
      {{"months", "this-cycle", "--cycle-day=15"}, ReportCommand::Months, "text", MonthsOfYears, 0, 0},
      {{"years"}, ReportCommand::Years, "text", Years, 0, 0},
      {{"-f", "json", "years", "--limit=5", "--zeros"}, ReportCommand::Years, "json", Years, 0, 0},
      {{"check"}, ReportCommand::Check, "text", ForumsByYear, 0, 0},
      {{"--help"}, ReportCommand::Help, "text", ForumsByYear, 0, 0},
      {{"forums", "-h"}, ReportCommand::Help, "text", ForumsByYear, 0, 0},
      {{"--version"}, ReportCommand::Version, "text", ForumsByYear, 0, 0},
      // Without -f, the output file's extension names the format, in any case; -f wins.
      {{"-o", "year.html", "forums"}, ReportCommand::Forums, "html", ForumsByYear, 0, 0},
      {{"--output=logs/MAR.HTM", "forums", "mar"}, ReportCommand::Forums, "html", ForumsForMonth, 3, 0},
      {{"months", "--output", "months.svg"}, ReportCommand::Months, "svg", MonthsOfYears, 0, 0},
      {{"-o", "a.Csv", "records"}, ReportCommand::Records, "csv", ForumsByYear, 0, 0},
      {{"-o", "a.json", "forums"}, ReportCommand::Forums, "json", ForumsByYear, 0, 0},
      {{"-o", "TOLLIX.PRN", "forums"}, ReportCommand::Forums, "print", ForumsByYear, 0, 0},
      {{"-o", "a.txt", "-f", "csv", "forums"}, ReportCommand::Forums, "csv", ForumsByYear, 0, 0},
      {{"-o", "notes.md", "forums"}, ReportCommand::Forums, "text", ForumsByYear, 0, 0},
      {{"-o", ".html", "forums"}, ReportCommand::Forums, "text", ForumsByYear, 0, 0},  // a hidden file, no extension
      {{"-o", "x.html/report", "forums"}, ReportCommand::Forums, "text", ForumsByYear, 0, 0},
      {{"-o", "-", "forums"}, ReportCommand::Forums, "text", ForumsByYear, 0, 0},
      {{"-o", "check.csv", "check"}, ReportCommand::Check, "text", ForumsByYear, 0, 0},
  };
  for (const auto& c : cases) {
    const ParsedCommandLine parsed = Parse(c.words);
    // Names the command line in a failure, as the checks below are shared by all rows.
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.request.command, c.command);
    // The name is compared and not the table entry, so the order of the format table does not
    // matter here.
    EXPECT_EQ(parsed.request.format->name, c.format);
    EXPECT_EQ(parsed.request.report.kind, c.kind);
    EXPECT_EQ(parsed.request.report.month, c.month);
    EXPECT_EQ(parsed.request.report.day, c.day);
  }
  // The table above has no columns for the days of a period, the directories, the cycle day or the
  // output file, so they are checked one by one from here on.
  const ParsedCommandLine period = Parse({"forums", "--from=1994-02-14", "--to=1994-03-05"});
  EXPECT_EQ(period.request.report.from, Day("19940214"));
  EXPECT_EQ(period.request.report.to, Day("19940305"));
  // The short and the long option fill one list, in the order of the command line.
  EXPECT_EQ(Parse({"-C", "a", "--directory=b", "check"}).request.directories, (std::vector<std::string>{"a", "b"}));
  // One side of a period given: the other is open, and the builder settles it.
  EXPECT_EQ(Parse({"forums", "--from=19940214"}).request.report.to, kOpenDay);
  EXPECT_EQ(Parse({"records", "--to=1994-03-05"}).request.report.from, kOpenDay);
  // The given side is kept while the other stays open; a parser that filled both from one option
  // would fail here.
  EXPECT_EQ(Parse({"records", "--to=1994-03-05"}).request.report.to, Day("19940305"));
  // The months command keeps its kind MonthsOfYears with a cycle day, so this field is what
  // carries the billing month to the report.
  EXPECT_EQ(Parse({"months", "--cycle-day=28"}).request.report.cycleDay, 28);
  // A month without a year goes into the report's month field and leaves the optional period
  // empty. The two checks below may use the period's arrow because their words do set it.
  EXPECT_FALSE(Parse({"forums", "mar"}).request.period);
  EXPECT_EQ(Parse({"forums", "1994-03"}).request.period->form, PeriodForm::Month);
  // A relative word is kept as a word and not turned into dates while parsing, since its days
  // depend on today's date.
  EXPECT_EQ(Parse({"forums", "this-year"}).request.period->word, RelativeWord::ThisYear);
  // The day is taken without dashes too, as for --from and --to.
  EXPECT_EQ(Parse({"forums", "today", "--today=19940315"}).request.today, (CivilDate{1994, 3, 15}));
  // The name is kept as typed, with its blank and its leading "..", and its extension does not
  // alter it.
  EXPECT_EQ(Parse({"forums", "--output=../a b.html"}).request.output, "../a b.html");
}

// Each option that takes a value, with values it takes and values it refuses. The good ones set
// what the run then uses; a bad one is a wrong command line (exit 2).
TEST(ReportOptions, EachValueReadOrRefused) {
  // Values are held as scaled whole numbers. A limit is in cents: 99.5 gives 9950, and a third
  // decimal is refused. A rate is in thousandths of a dollar: 12.8 and 12.80 both give 12800, and
  // 32.767 gives 32767, the largest value of a signed 16-bit number, so 32.768 is refused. A baud
  // goes up to 65535 but is held in a signed 16-bit field: 38400 becomes 38400 - 65536 = -27136.
  const struct {
    // For days, the dashes are all there or all left out ("1994-0214" is refused), and the day
    // must exist: February 29 passes for 2000 and fails for 1900. For forum names, the length
    // counts characters after the conversion, so the two UTF-8 bytes of an accented letter become
    // one. Broken UTF-8 and a letter that the PC character set lacks get the same message as a
    // name of the wrong length.
    std::vector<std::string> words;
    // The lambdas take their argument as auto, so one short form serves whichever fields a row
    // looks at. In the row for "café" the letters a to z are raised but the accented one keeps its
    // byte 82; the capital would be 90.
    std::function<bool(const ReportCommandLine&)> holds;  // for a good line; nullptr for a bad one
    // Left out in the rows of good values, where the empty default then demands that the parser
    // found no problem.
    const char* problem = "";
  } cases[] = {
      {{"forums", "--from=1994-02-14"}, [](const auto& r) { return r.report.from == Day("19940214"); }},
      {{"forums", "--from=19940214"}, [](const auto& r) { return r.report.from == Day("19940214"); }},
      {{"forums", "--from=2000-02-29"}, [](const auto& r) { return r.report.from == Day("20000229"); }},
      {{"forums", "--from=19000229"}, nullptr, "--from takes a day as YYYY-MM-DD or YYYYMMDD: 19000229"},
      {{"forums", "--from=1994-0214"}, nullptr, "--from takes a day as YYYY-MM-DD or YYYYMMDD: 1994-0214"},
      {{"forums", "--to=1994-13-01"}, nullptr, "--to takes a day as YYYY-MM-DD or YYYYMMDD: 1994-13-01"},
      {{"months", "--cycle-day=1"}, [](const auto& r) { return r.report.cycleDay == 1; }},
      {{"months", "--cycle-day=28"}, [](const auto& r) { return r.report.cycleDay == 28; }},
      {{"months", "--cycle-day=0"}, nullptr, "--cycle-day takes a day from 1 to 28: 0"},
      {{"months", "--cycle-day=29"}, nullptr, "--cycle-day takes a day from 1 to 28: 29"},
      {{"months", "--cycle-day=x"}, nullptr, "--cycle-day takes a day from 1 to 28: x"},
      {{"months", "--limit=150"}, [](const auto& r) { return r.limitCents == 15000; }},
      {{"months", "--limit=99.5"}, [](const auto& r) { return r.limitCents == 9950; }},
      {{"forums", "--limit=0.01"}, [](const auto& r) { return r.limitCents == 1; }},
      {{"forums", "--limit=0"}, [](const auto& r) { return r.limitCents == 0; }},
      {{"forums", "--limit=1.234"}, nullptr, "--limit takes dollars such as 150, 99.50 or .5: 1.234"},
      {{"forums", "--limit=$5"}, nullptr, "--limit takes dollars such as 150, 99.50 or .5: $5"},
      {{"forums", "--limit=-5"}, nullptr, "--limit takes dollars such as 150, 99.50 or .5: -5"},
      {{"forums", "--limit=5."}, [](const auto& r) { return r.limitCents == 500; }},
      {{"forums", "--limit=.5"}, [](const auto& r) { return r.limitCents == 50; }},
      {{"forums", "--limit=."}, nullptr, "--limit takes dollars such as 150, 99.50 or .5: ."},
      {{"forums", "--limit=1.2.3"}, nullptr, "--limit takes dollars such as 150, 99.50 or .5: 1.2.3"},
      {{"forums", "--limit=9999999999"}, nullptr, "--limit takes dollars such as 150, 99.50 or .5: 9999999999"},
      {{"forums", "--baud1=14400"}, [](const auto& r) { return r.whatIf.baud1 == 14400; }},
      {{"forums", "--baud2=38400"}, [](const auto& r) { return r.whatIf.baud2 == static_cast<int16_t>(-27136); }},
      {{"forums", "--baud2=0"}, [](const auto& r) { return r.whatIf.baud2 == 0; }},
      {{"forums", "--baud1=65536"}, nullptr, "--baud1 takes a baud from 0 to 65535: 65536"},
      {{"forums", "--baud1=2400bps"}, nullptr, "--baud1 takes a baud from 0 to 65535: 2400bps"},
      {{"forums", "--rate1=12.8"}, [](const auto& r) { return r.whatIf.rate1 == 12800; }},
      {{"forums", "--rate1=12.80"}, [](const auto& r) { return r.whatIf.rate1 == 12800; }},
      {{"forums", "--rate2=9"}, [](const auto& r) { return r.whatIf.rate2 == 9000; }},
      {{"forums", "--rate2=32.767"}, [](const auto& r) { return r.whatIf.rate2 == 32767; }},
      {{"forums", "--rate2=0.001"}, [](const auto& r) { return r.whatIf.rate2 == 1; }},
      // The forms of a rate text of the setup; without a point, whole dollars.
      {{"forums", "--rate1=.5"}, [](const auto& r) { return r.whatIf.rate1 == 500; }},
      {{"forums", "--rate1=5."}, [](const auto& r) { return r.whatIf.rate1 == 5000; }},
      {{"forums", "--rate1=12.800"}, [](const auto& r) { return r.whatIf.rate1 == 12800; }},
      {{"forums", "--rate1=."}, nullptr, "--rate1 takes dollars an hour from 0 to 32.767, such as 12.8 or .5: ."},
      {{"forums", "--rate1=012.8"}, nullptr, "--rate1 takes dollars an hour from 0 to 32.767, such as 12.8 or .5: 012.8"},
      {{"forums", "--rate2=32.768"}, nullptr, "--rate2 takes dollars an hour from 0 to 32.767, such as 12.8 or .5: 32.768"},
      {{"forums", "--rate1=1.2345"}, nullptr, "--rate1 takes dollars an hour from 0 to 32.767, such as 12.8 or .5: 1.2345"},
      {{"forums", "--rate1=-1"}, nullptr, "--rate1 takes dollars an hour from 0 to 32.767, such as 12.8 or .5: -1"},
      {{"forums", "--free=HELPDESK"}, [](const auto& r) { return r.whatIf.freeForums == std::vector{testkit::NameOf("HELPDESK")}; }},
      // Names as the reports write them: UTF-8 in, the PC character set held.
      {{"records", "--forum=CAF\u00C9"}, [](const auto& r) { return r.forum == testkit::NameOf("CAF\x90"); }},
      {{"records", "--forum= HOME"}, [](const auto& r) { return r.forum == testkit::NameOf(" HOME"); }},
      // a to z upper-cased, as the setup screen takes a typed free forum; nothing else changes.
      {{"records", "--forum=helpdesk"}, [](const auto& r) { return r.forum == testkit::NameOf("HELPDESK"); }},
      {{"forums", "--free=café"}, [](const auto& r) { return r.whatIf.freeForums == std::vector{testkit::NameOf("CAF\x82")}; }},
      {{"records", "--forum=NINECHARS"}, nullptr, "--forum takes a forum name of 1 to 8 characters: NINECHARS"},
      {{"records", "--forum="}, nullptr, "--forum takes a forum name of 1 to 8 characters: "},
      {{"records", "--forum=\xC3("}, nullptr, "--forum takes a forum name of 1 to 8 characters: \xC3("},
      {{"forums", "--free=\u4E2D"}, nullptr, "--free takes a forum name of 1 to 8 characters: \u4E2D"},
      {{"forums", "--free=A", "--free=B", "--free=C", "--free=D", "--free=E"},
       [](const auto& r) { return r.whatIf.freeForums.size() == 5; }},
      {{"forums", "--free=A", "--free=B", "--free=C", "--free=D", "--free=E", "--free=F"}, nullptr,
       "--free takes five forums at most"},
      {{"forums", "--no-free"}, [](const auto& r) { return r.whatIf.noFree && r.whatIf.Any(); }},
      {{"forums", "--zeros"}, [](const auto& r) { return r.zeros; }},
      {{"check", "--quiet"}, [](const auto& r) { return r.quiet; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const ParsedCommandLine parsed = Parse(c.words);
    // Checked for good and bad rows alike, so a good value that is refused fails here with the
    // parser's own message.
    EXPECT_EQ(parsed.problem, c.problem);
    // A nullptr in the table makes an empty std::function, which tests false; calling it would
    // throw std::bad_function_call.
    if (c.holds) {
      EXPECT_TRUE(c.holds(parsed.request));
    }
  }
}

// Which options go with which command, and with each other.
TEST(ReportOptions, OptionsThatDoNotGoTogether) {
  // The whole message is compared, so these rows also fix which rule speaks when several could.
  // "forums 1994-03-15 --cycle-day=15" gets the short text about a day, while "records mar 5
  // --cycle-day=5" gets the long one that names the form to use.
  const struct {
    // The format rules hold however the format was chosen: "list.svg" is refused for records just
    // as -f would be, and "a.prn" means print and so clashes with --zeros. A flag takes no value,
    // which makes --zeros=1 an unknown option.
    std::vector<std::string> words;
    // Empty where the combination is allowed: this-month with cycle day 1, as a billing month that
    // starts on the 1st is the calendar month.
    const char* problem;
  } cases[] = {
      {{"check", "--limit=5"}, "check takes no --limit"},
      {{"records", "--limit=5"}, "records takes no --limit"},
      {{"records", "--zeros"}, "records takes no --zeros"},
      {{"forums", "--forum=A"}, "forums takes no --forum"},
      {{"months", "--quiet"}, "months takes no --quiet"},
      {{"check", "--baud1=1200"}, "check takes no --baud1"},
      {{"check", "--no-free"}, "check takes no --no-free"},
      {{"check", "--cycle-day=5"}, "check takes no --cycle-day"},
      {{"months", "--to=1994-03-05"}, "months takes no --to"},
      {{"forums", "--cycle-day=5"}, "--cycle-day takes a month or a period of whole months, and no day: forums MONTH"},
      {{"records", "mar", "5", "--cycle-day=5"},
       "--cycle-day takes a month or a period of whole months, and no day: records MONTH"},
      {{"forums", "--from=1994-02-14", "--cycle-day=5"},
       "--cycle-day takes a month or a period of whole months, and no day: forums MONTH"},
      {{"forums", "1994-03-15", "--cycle-day=15"}, "--cycle-day takes no day"},
      {{"records", "yesterday", "--cycle-day=2"}, "--cycle-day takes no day"},
      // A calendar month of today is no billing month; with day 1 it is the same thing.
      {{"forums", "this-month", "--cycle-day=15"},
       "--cycle-day counts billing months: give this-cycle or last-cycle, not a calendar month"},
      {{"months", "last-month", "--cycle-day=28"},
       "--cycle-day counts billing months: give this-cycle or last-cycle, not a calendar month"},
      {{"forums", "this-month", "--cycle-day=1"}, ""},
      {{"forums", "1994", "--from=1994-01-01"}, "--from and --to take no other period"},
      {{"years", "--cycle-day=5"}, "years takes no --cycle-day"},
      {{"years", "--to=1994-03-05"}, "years takes no --to"},
      {{"years", "--forum=A"}, "years takes no --forum"},
      {{"check", "--today=1994-03-15"}, "check takes no --today"},
      {{"records", "mar", "--to=1994-03-05"}, "a period takes no month or day"},
      {{"-f", "print", "records"}, "records takes the format text, csv, json or html, not print"},
      {{"-f", "chart", "records"}, "records takes the format text, csv, json or html, not chart"},
      {{"-f", "print", "months", "--zeros"}, "--zeros does not go with the format print"},
      {{"forums", "--free=A", "--no-free"}, "--free and --no-free do not go together"},
      {{"records", "mar", "5", "6"}, "records takes a month and a day at most: 6"},
      {{"forums", "--zeros=1"}, "unknown option --zeros=1"},
      {{"-o", "list.svg", "records"}, "records takes the format text, csv, json or html, not svg"},
      {{"-o", "a.prn", "months", "--zeros"}, "--zeros does not go with the format print"},
      {{"--output=", "forums"}, "--output takes a file name, or - for standard output"},
      {{"forums", "-o"}, "option -o needs an argument"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Parse(c.words).problem, c.problem);
  }
}

// The help stays within 80 columns.
TEST(ReportOptions, HelpLinesFitEightyColumns) {
  // The text is taken whole, and the loop below cuts it at its newlines.
  const std::string text = ReportHelp();
  size_t from = 0;
  // Each round starts one past the newline just found, and the loop ends when no further newline
  // is left.
  for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    // The length is in bytes and leaves out the newline, so a line of 80 passes and one of 81
    // fails.
    EXPECT_LE(end - from, 80u) << text.substr(from, end - from);
  }
}

// The help lists the formats of the table, each with its summary, in the table's order.
TEST(ReportOptions, HelpListsEveryFormat) {
  const std::string help = ReportHelp();
  // Where the next search starts. It moves forward with every format found, and that is what
  // checks the order and not just the presence.
  size_t at = 0;
  for (const ReportFormat& format : ReportFormats()) {
    // Rebuilds the help's layout: 23 blanks, the name filled up to 7 characters, then the summary.
    // "csv" gets 4 blanks and "json" 3, so the summaries line up after 30 characters. A name may
    // have 7 characters at most: with 8 the unsigned subtraction would wrap round to a huge count
    // and the string constructor would throw.
    const std::string line = std::string(23, ' ') + std::string(format.name) +
                             std::string(7 - format.name.size(), ' ') + std::string(format.summary) + "\n";
    // A line that stands in the help before the previous format's line is not found from here, so
    // a wrong order fails like a missing line.
    const size_t found = help.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    // After a miss the old position is kept; std::string::npos as a start would make every later
    // format fail as well.
    at = found == std::string::npos ? at : found;
  }
}

TEST(ReportOptions, WrongCommandLines) {
  // The first row has no words at all, so the parser gets just the program's name. Words are not
  // completed or shortened: "year" is not taken for years, nor MARCH for MAR.
  const struct {
    // A bare 19940315 is refused as a period although --from and --today accept that form: as an
    // argument a day needs its dashes. The months command takes neither a month without a year nor
    // a single day, as its periods are made of whole months.
    std::vector<std::string> words;
    // Each text ends with or contains the word at fault where there is one, so that a user can see
    // which part of a long line was refused.
    const char* problem;
  } cases[] = {
      {{}, "no command: forums, months, years, records, forecast, plans or check"},
      {{"year"}, "unknown command year: forums, months, years, records, forecast, plans or check"},
      {{"--bogus", "forums"}, "unknown option --bogus"},
      {{"-x", "forums"}, "unknown option -x"},
      {{"forums", "-f"}, "option -f needs an argument"},
      {{"forums", "--directory"}, "option --directory needs an argument"},
      {{"forums", "13"}, "no such month or period: 13 (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"forums", "0"}, "no such month or period: 0 (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"forums", "MARCH"},
       "no such month or period: MARCH (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"forums", "1994-13"},
       "no such month or period: 1994-13 (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"records", "1994-02-30"},
       "no such month or period: 1994-02-30 (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"forums", "19940315"},
       "no such month or period: 19940315 (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"forums", "next-month"},
       "no such month or period: next-month (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)"},
      {{"forums", "1994-03", "5"}, "a period takes no day: 1994-03 5"},
      {{"forums", "mar", "32"}, "no such day: 32 (1..31)"},
      {{"forums", "mar", "0"}, "no such day: 0 (1..31)"},
      {{"forums", "mar", "5", "6"}, "forums takes a month and a day at most: 6"},
      {{"months", "mar"}, "months takes a period of whole months (YYYY, YYYY-MM, this-year, last-month ...), not mar"},
      {{"months", "1994-03-15"},
       "months takes a period of whole months (YYYY, YYYY-MM, this-year, last-month ...), not 1994-03-15"},
      {{"months", "today"}, "months takes a period of whole months (YYYY, YYYY-MM, this-year, last-month ...), not today"},
      {{"months", "1994", "1995"}, "months takes one period at most: 1995"},
      {{"years", "1994"}, "years takes no argument: 1994"},
      {{"forums", "today", "--today=1994-02-30"}, "--today takes a day as YYYY-MM-DD or YYYYMMDD: 1994-02-30"},
      {{"check", "AUTOSIG.MAR"}, "check takes no argument: AUTOSIG.MAR"},
      {{"-f", "csv", "check"}, "check takes no --format"},
      {{"forums", "--from=1994-2-14", "--to=1994-03-05"}, "--from takes a day as YYYY-MM-DD or YYYYMMDD: 1994-2-14"},
      {{"forums", "--from=1994-02-14", "--to=1994-02-30"}, "--to takes a day as YYYY-MM-DD or YYYYMMDD: 1994-02-30"},
      {{"forums", "--from=1994-03-05", "--to=1994-02-14"}, "--from is after --to"},
      {{"forums", "mar", "--from=1994-02-14", "--to=1994-03-05"}, "a period takes no month or day"},
      {{"months", "--from=1994-02-14", "--to=1994-03-05"}, "months takes no --from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Parse(c.words).problem, c.problem);
  }
  // Built from FormatNames() and kept out of the table, so that a new format does not require a
  // change here.
  EXPECT_EQ(Parse({"-f", "xml", "forums"}).problem, "unknown format xml: " + FormatNames());
  // The same day on both sides is a valid period of one day, so the check of the order refuses
  // --from only when it is later than --to.
  EXPECT_EQ(Parse({"forums", "--from=2000-02-29", "--to=2000-02-29"}).problem, "") << "2000 was a leap year";
  // Years divisible by 100 are leap years only when 400 divides them too, so 1900 has no February
  // 29. Any message will do here; its text is checked in the tables above.
  EXPECT_NE(Parse({"forums", "--from=1900-02-29", "--to=1900-03-01"}).problem, "") << "1900 was not";
}

}  // namespace
}  // namespace tollix
