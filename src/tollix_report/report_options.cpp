// Reading tollix-report's command line: getopt_long for the options, then the command words, then
// what the two say together.
#include "tollix_report/report_options.h"

#include <algorithm>
#include <cstring>
#include <getopt.h>
#include <iterator>
#include <string_view>

#include "tollix_report/forecast_formats.h"
#include "tollix_report/option_values.h"
#include "tollix_report/output_target.h"
#include "tollix_report/plans_formats.h"

namespace tollix {

namespace {

// Codes for options without a short letter. They start at 256, above every character code, so
// getopt_long's result cannot be mistaken for a letter, for the 1 of a plain word, or for ':' and
// '?'.
enum LongOnly {
  kFromOption = 256, kToOption, kVersionOption, kCycleDayOption, kLimitOption, kZerosOption, kForumOption,
  kBaud1Option, kBaud2Option, kRate1Option, kRate2Option, kFreeOption, kNoFreeOption, kQuietOption, kTodayOption,
  kByForumOption, kByCycleOption
};

// An option with a short letter has that letter as its code, so "-f csv" and "--format=csv" reach
// the same case of the parser. The row of nulls ends the table for getopt_long and must stay last.
constexpr option kLongOptions[] = {
    {"directory", required_argument, nullptr, 'C'},
    {"format", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'},
    {"from", required_argument, nullptr, kFromOption},
    {"to", required_argument, nullptr, kToOption},
    {"cycle-day", required_argument, nullptr, kCycleDayOption},
    {"today", required_argument, nullptr, kTodayOption},
    {"limit", required_argument, nullptr, kLimitOption},
    {"zeros", no_argument, nullptr, kZerosOption},
    {"forum", required_argument, nullptr, kForumOption},
    {"baud1", required_argument, nullptr, kBaud1Option},
    {"baud2", required_argument, nullptr, kBaud2Option},
    {"rate1", required_argument, nullptr, kRate1Option},
    {"rate2", required_argument, nullptr, kRate2Option},
    {"free", required_argument, nullptr, kFreeOption},
    {"no-free", no_argument, nullptr, kNoFreeOption},
    {"quiet", no_argument, nullptr, kQuietOption},
    {"by-forum", no_argument, nullptr, kByForumOption},
    {"by-cycle", no_argument, nullptr, kByCycleOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// Ties a command's word to its value. TakeWords goes from word to value, and CommandWord goes back
// again for the messages.
struct CommandName {
  std::string_view name;
  ReportCommand command;
};
// The words are matched exactly, in lower case, unlike month names. A new command needs a row
// here, a place in kCommandList, and its bit in the rules of the options it takes.
constexpr CommandName kCommands[] = {{"forums", ReportCommand::Forums},
                                     {"months", ReportCommand::Months},
                                     {"years", ReportCommand::Years},
                                     {"records", ReportCommand::Records},
                                     {"forecast", ReportCommand::Forecast},
                                     {"plans", ReportCommand::Plans},
                                     {"check", ReportCommand::Check}};
constexpr std::string_view kCommandList = "forums, months, years, records, forecast, plans or check";

// The commands each option goes with; any other command with it is a wrong command line.
constexpr unsigned Bit(ReportCommand command) { return 1u << static_cast<unsigned>(command); }
// One bit stands for each command, so a set of commands is an OR of bits and membership is a
// single AND in CheckTogether.
constexpr unsigned kReports =
    Bit(ReportCommand::Forums) | Bit(ReportCommand::Months) | Bit(ReportCommand::Years) | Bit(ReportCommand::Records);
// Every command that prices records: the reports, the forecast and the plans.
constexpr unsigned kPriced = kReports | Bit(ReportCommand::Forecast) | Bit(ReportCommand::Plans);
// Pairs an option's code with the set of commands that accept it.
struct OptionRule {
  int code;
  unsigned commands;
};
// An option without a row goes with every command, as -C and -o do. For "check --limit=5" the row
// of kLimitOption lacks the bit of Check, so the answer is "check takes no --limit".
constexpr OptionRule kOptionRules[] = {
    {'f', kPriced},
    {kFromOption, Bit(ReportCommand::Forums) | Bit(ReportCommand::Records)},
    {kToOption, Bit(ReportCommand::Forums) | Bit(ReportCommand::Records)},
    {kCycleDayOption, Bit(ReportCommand::Forums) | Bit(ReportCommand::Months) | Bit(ReportCommand::Records) |
                          Bit(ReportCommand::Forecast) | Bit(ReportCommand::Plans)},
    {kTodayOption, kPriced},
    {kLimitOption, Bit(ReportCommand::Forums) | Bit(ReportCommand::Months) | Bit(ReportCommand::Years) |
                       Bit(ReportCommand::Forecast)},
    {kZerosOption, Bit(ReportCommand::Forums) | Bit(ReportCommand::Months) | Bit(ReportCommand::Years) |
                       Bit(ReportCommand::Forecast)},
    {kForumOption, Bit(ReportCommand::Records)},
    {kBaud1Option, kPriced},
    {kBaud2Option, kPriced},
    {kRate1Option, kPriced},
    {kRate2Option, kPriced},
    {kFreeOption, kPriced},
    {kNoFreeOption, kPriced},
    {kQuietOption, Bit(ReportCommand::Check)},
    {kByForumOption, Bit(ReportCommand::Forecast)},
    {kByCycleOption, Bit(ReportCommand::Plans)},
};

// In calendar order and in capitals: MonthNumber raises the typed letters before comparing, and
// takes the position plus one as the month.
constexpr std::string_view kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// The bound is also written out as 28 in the message of TakeValue and in the help text, which have
// to change with it.
constexpr int kHighestCycleDay = 28;  // every month has the days before it

constexpr const char* kUsage =
    "usage: tollix-report [OPTION]... forums [MONTH [DAY] | PERIOD]\n"
    "       tollix-report [OPTION]... forums [--from=DAY] [--to=DAY]\n"
    "       tollix-report [OPTION]... months [PERIOD]\n"
    "       tollix-report [OPTION]... years\n"
    "       tollix-report [OPTION]... records [MONTH [DAY] | PERIOD]\n"
    "       tollix-report [OPTION]... records [--from=DAY] [--to=DAY]\n"
    "       tollix-report [OPTION]... forecast [--limit=DOLLARS] [--by-forum]\n"
    "       tollix-report [OPTION]... plans FILE [PERIOD] [--by-cycle]\n"
    "       tollix-report [-C DIR]... [-o FILE] [--quiet] check\n"
    "       tollix-report --help | --version\n";

// The help, around the list of formats, which comes from the formats' table.
constexpr const char* kHelpBeforeFormats =
    "\n"
    "The reports of TOLLIX on standard output, from the logs AUTOSIG.JAN to\n"
    "AUTOSIG.DEC and the setup TOLLIX.CNF of the current directory, read as TOLLIX\n"
    "reads them. No file is written but the one -o names.\n"
    "With several -C, the logs of every DIR as one, each at its own setup, a record\n"
    "equal in all its bytes to one of an earlier DIR counted once.\n"
    "\n"
    "Commands:\n"
    "  forums               by forum for the year\n"
    "  forums MONTH         by forum for one month: JAN..DEC or 1..12, any case\n"
    "  forums MONTH DAY     by forum for one day of that month, DAY 1..31\n"
    "                       (MONTH and DAY count every year in the logs)\n"
    "  forums PERIOD        by forum for a year, a month of a year or one day:\n"
    "                       YYYY, YYYY-MM, YYYY-MM-DD, or counted from today: today,\n"
    "                       yesterday, this-month, last-month, this-year, last-year,\n"
    "                       this-cycle, last-cycle\n"
    "  forums --from=DAY --to=DAY\n"
    "                       by forum from one day to another, both included; a DAY is\n"
    "                       YYYY-MM-DD or YYYYMMDD; without --from from the first\n"
    "                       record, without --to to the last\n"
    "  months [PERIOD]      by month: JAN..DEC for records of one year, else a line\n"
    "                       for each month of each year (MAR 1994); a PERIOD of whole\n"
    "                       months (not a day): its months\n"
    "  years                by year, a line a year\n"
    "  records [MONTH [DAY] | PERIOD | --from=DAY --to=DAY]\n"
    "                       every record of the period (all without one) in the order\n"
    "                       of TOLLIX.CUM, with its class, minutes and cost\n"
    "  forecast             the billing month that holds today: its days gone and\n"
    "                       left, the dollars so far and at this pace at its end\n"
    "  plans FILE [PERIOD]  the records of PERIOD (all without one) priced under\n"
    "                       each plan of the plans file FILE and under TOLLIX.CNF,\n"
    "                       cheapest first; FILE is from the starting directory\n"
    "  check                what TOLLIX would read differently than meant, as\n"
    "                       FILE:LINE: message, then the records of each log\n"
    "\n"
    "Options:\n"
    "  -C DIR, --directory=DIR  read DIR instead; given more than once, each DIR\n"
    "                       from the starting directory\n"
    "  -o FILE, --output=FILE  write to FILE, whole or not at all (- for standard\n"
    "                       output); without -f the format follows its extension:\n"
    "                       .txt .prn .csv .json .html .svg; a log, TOLLIX.CNF or\n"
    "                       TOLLIX.CUM of a directory read, or the plans file, is\n"
    "                       refused (status 2)\n"
    "  -f FORMAT, --format=FORMAT  the output, its name in any case:\n";
// The second half of the help, put after the list of formats that ReportHelp builds. Its first
// line continues the option list, so the columns must line up with those of the text before.
constexpr const char* kHelpAfterFormats =
    "      --cycle-day=N    billing months from day N (1..28) to the day before it:\n"
    "                       months, forecast, and forums, records and plans of a\n"
    "                       MONTH or a PERIOD (not a day; this-cycle, not this-month)\n"
    "      --today=DAY      the day that today, this-month ... and the forecast count\n"
    "                       from, YYYY-MM-DD (else the local date)\n"
    "      --limit=DOLLARS  forums: the total, months and years: each line over\n"
    "                       DOLLARS is named on standard error, and the status is 1;\n"
    "                       forecast: what is left, a daily allowance, the day it is\n"
    "                       reached; status 1 over it so far, 6 at this pace\n"
    "      --by-forum       forecast: the forums' lines of the days so far too\n"
    "      --by-cycle       plans: each plan's billing cycles too\n"
    "      --zeros          every line, also those without minutes (not with print):\n"
    "                       each month or year from the first to the last, every\n"
    "                       forum of the logs\n"
    "      --forum=NAME     records: only those of the forum NAME (a-z as A-Z)\n"
    "  What if, for this run only (TOLLIX.CNF is never written):\n"
    "      --baud1=N, --baud2=N  the bauds of class 1 and 2, 0..65535\n"
    "      --rate1=R, --rate2=R  their rates, dollars an hour, 0..32.767 (.5, 12.8)\n"
    "      --free=NAME      a free forum (a-z as A-Z), up to five times; they replace\n"
    "                       the setup's\n"
    "      --no-free        no free forum\n"
    "  Check:\n"
    "      --quiet          the findings alone: no notes, no summaries\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 done (check: no findings); 1 check found something, or a line is\n"
    "over the --limit; 2 wrong command line, or a wrong plans file; 3 a TOLLIX.CNF\n"
    "cannot be used; 4 a directory cannot be entered, or the output cannot be\n"
    "written; 5 the logs were not read whole (each cause on standard error) and no\n"
    "line is over the limit; 6 forecast: at this pace over the limit at the end.\n"
    "More in the manual: man tollix-report.\n";
constexpr size_t kFormatNameWidth = 7;  // "chart  ", where the summaries start

// A whole number of at most four digits within the bounds, or 0.
int SmallNumber(std::string_view text, int lowest, int highest) {
  // The length is tested first, so "00012" is refused for its five characters. As 0 means failure
  // to the callers, the lowest bound passed in must be above 0.
  if (text.size() > 4) return 0;
  return ReadWholeOption(text, lowest, highest).value_or(0);
}

// Raises the letters a to z alone and leaves every other byte as it is, whatever the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes a month by its three letters or by its number and returns 1 to 12, or 0 for neither. "mar"
// matches at index 2 and gives 3; three characters that match no name still go on to be tried as a
// number.
int MonthNumber(std::string_view text) {
  if (text.size() == 3) {
    for (size_t m = 0; m < std::size(kMonthNames); ++m) {
      const std::string_view name = kMonthNames[m];
      if (Upper(text[0]) == name[0] && Upper(text[1]) == name[1] && Upper(text[2]) == name[2]) {
        return static_cast<int>(m) + 1;
      }
    }
  }
  return SmallNumber(text, 1, 12);
}

// The option that getopt_long refused, as the user typed it.
std::string RefusedOption(int argc, char* argv[]) {
  const int at = optind - 1;
  const bool inRange = at >= 1 && at < argc;
  // Long options are told by their text in argv. Their codes in optopt can be 256 or more, which
  // would not survive the cast to char below: kLimitOption is 260 and would become the character
  // 4.
  if (inRange && std::strncmp(argv[at], "--", 2) == 0) return argv[at];
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return inRange ? argv[at] : std::string("?");
}

// "--limit": the long name of an option's code, as the messages name it.
std::string OptionName(int code) {
  // Searches by code, so an option that also has a letter is still named in its long form: 'f'
  // gives "--format". The test for a null name skips the closing row.
  for (const option& entry : kLongOptions) {
    if (entry.name != nullptr && entry.val == code) return std::string("--") + entry.name;
  }
  return "?";
}

// The word of a command for messages; empty for a command without a row in kCommands, such as Help
// or Version.
std::string_view CommandWord(ReportCommand command) {
  for (const CommandName& name : kCommands) {
    if (name.command == command) return name.name;
  }
  return {};
}

// The command words after the options are read: the command, then a month and a day.
std::string TakeWords(const std::vector<std::string_view>& words, ReportCommandLine& request) {
  if (words.empty()) return "no command: " + std::string(kCommandList);
  const std::string_view word = words[0];
  bool known = false;
  for (const CommandName& command : kCommands) {
    if (command.name == word) {
      request.command = command.command;
      known = true;
    }
  }
  if (!known) return "unknown command " + std::string(word) + ": " + std::string(kCommandList);
  // The words after the command, so words[1] may be read only when extra is at least 1, words[2]
  // when it is at least 2, and so on.
  const size_t extra = words.size() - 1;
  ReportRequest& report = request.report;
  if (request.command == ReportCommand::Months) report.kind = ReportKind::MonthsOfYears;
  if (request.command == ReportCommand::Years) report.kind = ReportKind::Years;
  if (request.command == ReportCommand::Months && extra > 0) {
    // Months of whole months: a year, a year's month or a word for one.
    request.period = ReadPeriodWord(words[1]);
    // The test for an unread period must stay first, since the second one dereferences it. A fault
    // in the period is told before a word too many.
    if (!request.period || NamesOneDay(*request.period)) {
      return "months takes a period of whole months (YYYY, YYYY-MM, this-year, last-month ...), not " +
             std::string(words[1]);
    }
    if (extra > 1) return "months takes one period at most: " + std::string(words[2]);
    return {};
  }
  if (request.command == ReportCommand::Plans) {
    // The plans file, then one period at most, read as the reports read theirs.
    if (extra == 0) return "plans takes a plans file: plans FILE [PERIOD]";
    // The file name is kept as typed and not opened here; a missing or faulty file is not noticed
    // by this function.
    request.plansFile = std::string(words[1]);
    if (extra == 1) return {};
    request.period = ReadPeriodWord(words[2]);
    if (!request.period) {
      return "no such period: " + std::string(words[2]) +
             " (YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)";
    }
    if (extra > 2) return "plans takes a plans file and one period at most: " + std::string(words[3]);
    return {};
  }
  // Years, forecast and check end here, and so does months without a period, which passed by the
  // branch above. What goes on below is forums or records.
  if (request.command != ReportCommand::Forums && request.command != ReportCommand::Records) {
    if (extra > 0) return std::string(word) + " takes no argument: " + std::string(words[1]);
    return {};
  }
  if (extra > 2) return std::string(word) + " takes a month and a day at most: " + std::string(words[3]);
  if (extra >= 1) {
    // The assignment is meant: the word is tried as a period first and as a month only when that
    // fails. A failure leaves request.period empty, which CheckTogether relies on to tell a month
    // from a period.
    if ((request.period = ReadPeriodWord(words[1]))) {
      report.kind = ReportKind::ForumsForPeriod;
      // A day goes with a month of its own, not with a period: "forums 1994-03 5" is refused here,
      // while "forums MAR 5" goes on below.
      if (extra > 1) return "a period takes no day: " + std::string(words[1]) + " " + std::string(words[2]);
      return {};
    }
    report.kind = ReportKind::ForumsForMonth;
    report.month = MonthNumber(words[1]);
    if (report.month == 0) {
      return "no such month or period: " + std::string(words[1]) +
             " (JAN..DEC, 1..12, YYYY, YYYY-MM, YYYY-MM-DD or a word such as last-month)";
    }
  }
  // The month has been found good by now, so the kind can move on from a month to a day. The day's
  // bound is 31 whatever the month.
  if (extra == 2) {
    report.kind = ReportKind::ForumsForDay;
    report.day = SmallNumber(words[2], 1, 31);
    if (report.day == 0) return "no such day: " + std::string(words[2]) + " (1..31)";
  }
  return {};
}

// An option's value, read into the request; a message when the value is wrong.
std::string TakeValue(int code, std::string_view value, ReportCommandLine& request) {
  WhatIf& whatIf = request.whatIf;
  // Builds the message from the option's long name, what it accepts and what was typed, such as
  // "--cycle-day takes a day from 1 to 28: 31".
  const auto wrong = [&](std::string_view takes) {
    return OptionName(code) + " takes " + std::string(takes) + ": " + std::string(value);
  };
  switch (code) {
    case kFromOption:
    case kToOption: {
      const std::optional<DayText> day = ReadDayOption(value);
      if (!day) return wrong("a day as YYYY-MM-DD or YYYYMMDD");
      (code == kFromOption ? request.report.from : request.report.to) = *day;
      return {};
    }
    case kCycleDayOption: {
      const std::optional<int32_t> day = ReadWholeOption(value, 1, kHighestCycleDay);
      if (!day) return wrong("a day from 1 to 28");
      request.report.cycleDay = *day;
      return {};
    }
    case kTodayOption: {
      const std::optional<DayText> day = ReadDayOption(value);
      if (!day) return wrong("a day as YYYY-MM-DD or YYYYMMDD");
      // The day replaces the system's date for this run, so that words like last-month and the
      // forecast give the same answer on whatever day they are run.
      request.today = CalendarDay(std::string_view(day->data(), day->size()));
      return {};
    }
    case kLimitOption:
      // The optional is stored before it is tested: a wrong value leaves it empty, and the message
      // then ends the parsing.
      request.limitCents = ReadDollarsOption(value);
      return request.limitCents ? std::string() : wrong("dollars such as 150, 99.50 or .5");
    case kForumOption:
      request.forum = ReadForumOption(value);
      return request.forum ? std::string() : wrong("a forum name of 1 to 8 characters");
    case kBaud1Option:
    case kBaud2Option: {
      // Held in 16 signed bits, which run only to 32767, though the option goes to 65535: a baud
      // above 32767 cannot stand here as its plain number, so the field must not be printed or
      // compared as if it did.
      const std::optional<int16_t> baud = ReadBaudOption(value);
      if (!baud) return wrong("a baud from 0 to 65535");
      (code == kBaud1Option ? whatIf.baud1 : whatIf.baud2) = baud;
      return {};
    }
    case kRate1Option:
    case kRate2Option: {
      const std::optional<int32_t> rate = ReadRateOption(value);
      if (!rate) return wrong("dollars an hour from 0 to 32.767, such as 12.8 or .5");
      (code == kRate1Option ? whatIf.rate1 : whatIf.rate2) = rate;
      return {};
    }
    case kFreeOption: {
      const std::optional<Name8> name = ReadForumOption(value);
      if (!name) return wrong("a forum name of 1 to 8 characters");
      // Tested before the name is added, so the sixth --free is refused. Names are not compared
      // with each other: the same forum given twice takes up two of the five places.
      if (whatIf.freeForums.size() == kFreeForumCount) return "--free takes five forums at most";
      whatIf.freeForums.push_back(*name);
      return {};
    }
    default: return {};
  }
}

// What the options and the command say together, once both are read.
std::string CheckTogether(const std::vector<int>& given, ReportCommandLine& request) {
  const auto has = [&](int code) { return std::find(given.begin(), given.end(), code) != given.end(); };
  for (const OptionRule& rule : kOptionRules) {
    // The command's own rules come first, so the checks below can take it that an option given is
    // one the command accepts.
    if (has(rule.code) && (rule.commands & Bit(request.command)) == 0) {
      return std::string(CommandWord(request.command)) + " takes no " + OptionName(rule.code);
    }
  }
  ReportRequest& report = request.report;
  const bool period = has(kFromOption) || has(kToOption);
  const bool cycle = has(kCycleDayOption);
  // report.month is set by a month word alone, so this catches "forums MAR --from=1994-03-01"; the
  // next line does the same for a period word.
  if (period && report.month != 0) return "a period takes no month or day";
  if (period && request.period) return "--from and --to take no other period";
  // The days are compared only when both were given, as a missing one is not filled in until the
  // end of this function.
  if (has(kFromOption) && has(kToOption) && report.to < report.from) return "--from is after --to";
  // A billing month needs something to lay it on: months and forecast have it by themselves, the
  // others need a month or a period word. "forums MAR 5 --cycle-day=15" stops here, its kind being
  // a day by now, and so does plans without a period.
  if (cycle && request.command != ReportCommand::Months && request.command != ReportCommand::Forecast &&
      report.kind != ReportKind::ForumsForMonth && !request.period) {
    const bool plans = request.command == ReportCommand::Plans;
    return "--cycle-day takes a month or a period of whole months, and no day: " +
           std::string(CommandWord(request.command)) + (plans ? " FILE PERIOD" : " MONTH");
  }
  if (cycle && request.period && NamesOneDay(*request.period)) return "--cycle-day takes no day";
  // With cycle day 1 the billing month is the calendar month, so this-month keeps its meaning and
  // is let through. From day 2 on the two differ, and the user has to name the cycle.
  if (cycle && report.cycleDay > 1 && request.period && NamesCalendarMonthOfToday(*request.period)) {
    return "--cycle-day counts billing months: give this-cycle or last-cycle, not a calendar month";
  }
  // The format is dereferenced here and below without a test, so request.format must point to a
  // format for these commands. This holds for one chosen with -f as well as one taken from the
  // output file's name.
  if (request.command == ReportCommand::Records && request.format->writeRecords == nullptr) {
    return "records takes the format " + FormatNames(true) + ", not " + std::string(request.format->name);
  }
  if (request.zeros && request.format->name == "print") return "--zeros does not go with the format print";
  // Forecast and plans keep their writers in lists of their own, looked up by the format's name,
  // so a format of the reports may still be refused for them.
  if (request.command == ReportCommand::Forecast && ForecastWriterOf(request.format->name) == nullptr) {
    return "forecast takes the format " + ForecastFormatNames() + ", not " + std::string(request.format->name);
  }
  if (request.command == ReportCommand::Plans && PlansWriterOf(request.format->name) == nullptr) {
    return "plans takes the format " + PlansFormatNames() + ", not " + std::string(request.format->name);
  }
  // Without --by-forum the forecast has no forum lines, so --zeros would have nothing to act on.
  if (request.command == ReportCommand::Forecast && request.zeros && !request.byForum) {
    return "forecast takes --zeros with --by-forum, whose lines it fills";
  }
  if (has(kNoFreeOption) && has(kFreeOption)) return "--free and --no-free do not go together";
  // Either option alone makes a period, and the end not given is set to kOpenDay. "forums
  // --from=1994-03-01" thus runs from that day with its other end open.
  if (period) {
    report.kind = ReportKind::ForumsForPeriod;
    if (!has(kFromOption)) report.from = kOpenDay;
    if (!has(kToOption)) report.to = kOpenDay;
  } else if (cycle && report.kind == ReportKind::ForumsForMonth) {
    // A month word with a cycle day becomes a cycle: "forums MAR --cycle-day=15" asks for the
    // billing month instead of the calendar month. This comes last because the checks above still
    // test for ForumsForMonth.
    report.kind = ReportKind::ForumsForCycle;
  }
  return {};
}

}  // namespace

// Reads the whole command line in three steps: the options one by one, then the collected words,
// then both together. The first fault is put in problem and the later steps add none; an empty
// problem means the request can be used.
ParsedCommandLine ParseReportCommandLine(int argc, char* argv[]) {
  ParsedCommandLine parsed;
  ReportCommandLine& request = parsed.request;
  std::vector<std::string_view> words;
  std::vector<int> given;  // the options met, for what they say together
  optind = 0;  // a fresh scan, also when called again (the tests do)
  // Keeps getopt_long from printing messages of its own; the caller gets the fault as text in
  // problem instead.
  opterr = 0;
  // "-": the words come back in their order among the options, so that the options may follow
  // the command; ":": a missing argument is told apart.
  for (int code; (code = getopt_long(argc, argv, "-:C:f:o:h", kLongOptions, nullptr)) != -1;) {
    // Noted before the option is handled. Words are noted too, as code 1, which has no row among
    // the rules and so does no harm.
    given.push_back(code);
    switch (code) {
      case 1:
        words.emplace_back(optarg);
        break;
      case 'C':
        // Each -C adds a directory in the order given, while a repeated -f or -o replaces the one
        // before.
        request.directories.emplace_back(optarg);
        break;
      case 'f':
        request.format = FindReportFormat(optarg);
        // An unknown name ends the parsing at once, so format does not stay null for the checks
        // that dereference it.
        if (request.format == nullptr) {
          parsed.problem = std::string("unknown format ") + optarg + ": " + FormatNames();
          return parsed;
        }
        break;
      case 'o':
        if (*optarg == '\0') {
          parsed.problem = "--output takes a file name, or - for standard output";
          return parsed;
        }
        request.output = optarg;
        break;
      case kZerosOption: request.zeros = true; break;
      case kNoFreeOption: request.whatIf.noFree = true; break;
      case kQuietOption: request.quiet = true; break;
      case kByForumOption: request.byForum = true; break;
      case kByCycleOption: request.byCycle = true; break;
      case 'h':
        // Help and version end the scan where they stand: what follows them is not looked at, and
        // no command word is needed. A fault in an earlier option has already returned.
        request.command = ReportCommand::Help;
        return parsed;
      case kVersionOption:
        request.command = ReportCommand::Version;
        return parsed;
      case ':':
        // Reached because the option string has ':' after its '-'; without it a missing argument
        // would come back as '?', like an unknown option.
        parsed.problem = "option " + RefusedOption(argc, argv) + " needs an argument";
        return parsed;
      case '?':
        parsed.problem = "unknown option " + RefusedOption(argc, argv);
        return parsed;
      default:
        // The codes arriving here take an argument, so optarg is not null. A new option without
        // one needs a case of its own above, since a string_view cannot be made from a null
        // pointer.
        parsed.problem = TakeValue(code, optarg, request);
        if (!parsed.problem.empty()) return parsed;
        break;
    }
  }
  for (int i = optind; i < argc; ++i) words.emplace_back(argv[i]);  // the words after "--"
  parsed.problem = TakeWords(words, request);
  // Without -f, a report takes the format its output file's name asks for.
  const bool formatGiven = std::find(given.begin(), given.end(), 'f') != given.end();
  // Check is left out because it takes no format. A file name that asks for none leaves the format
  // as it was. This must precede CheckTogether, which tests the format finally chosen.
  if (!formatGiven && request.command != ReportCommand::Check) {
    if (const ReportFormat* format = FormatOfFileName(request.output)) request.format = format;
  }
  // Run only when the words were good, as it relies on their command and period; a fault in the
  // words is also the one worth telling first.
  if (parsed.problem.empty()) parsed.problem = CheckTogether(given, request);
  return parsed;
}

// Puts the help together around the table of formats, so a format added there appears here without
// a change to the texts.
std::string ReportHelp() {
  std::string help = kUsage;
  help += kHelpBeforeFormats;
  for (const ReportFormat& format : ReportFormats()) {
    help += "                       ";
    help += format.name;
    // Pads the name to the column of the summaries: "csv" gets four spaces and "chart" two. A name
    // of seven characters or more still gets one, so it does not run into its summary.
    help.append(format.name.size() < kFormatNameWidth ? kFormatNameWidth - format.name.size() : 1, ' ');
    help += format.summary;
    help += '\n';
  }
  help += "                       (records: " + FormatNames(true) + ")\n";
  help += kHelpAfterFormats;
  return help;
}

}  // namespace tollix
