// Reading tollix-report's command line: getopt_long for the options, then the command words.
#include "export/report_options.h"

#include <cstring>
#include <getopt.h>
#include <iterator>
#include <string_view>

namespace tollix {

namespace {

// These start at 256, above any character code, so they cannot collide with the option letters or
// with the 1, ':' and '?' that getopt_long returns.
enum LongOnly { kFromOption = 256, kToOption, kVersionOption };

// Long options with a short twin return its letter and share its case in the switch. The row of
// zeros ends the table; getopt_long would read past the array without it.
constexpr option kLongOptions[] = {
    {"directory", required_argument, nullptr, 'C'},
    {"format", required_argument, nullptr, 'f'},
    {"from", required_argument, nullptr, kFromOption},
    {"to", required_argument, nullptr, kToOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

struct CommandName {
  std::string_view name;
  ReportCommand command;
};
constexpr CommandName kCommands[] = {
    {"forums", ReportCommand::Forums}, {"months", ReportCommand::Months}, {"check", ReportCommand::Check}};

constexpr std::string_view kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// ReadDay lowers February to 28 for the other years.
constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // February of a leap year

// The same five lines open kHelpBeforeFormats, so a change to the syntax belongs in both texts.
constexpr const char* kUsage =
    "usage: tollix-report [-C DIR] [-f FORMAT] forums [MONTH [DAY]]\n"
    "       tollix-report [-C DIR] [-f FORMAT] forums --from=FIRST --to=LAST\n"
    "       tollix-report [-C DIR] [-f FORMAT] months\n"
    "       tollix-report [-C DIR] check\n"
    "       tollix-report --help | --version\n";

// The help, around the list of formats, which comes from the formats' table.
constexpr const char* kHelpBeforeFormats =
    "usage: tollix-report [-C DIR] [-f FORMAT] forums [MONTH [DAY]]\n"
    "       tollix-report [-C DIR] [-f FORMAT] forums --from=FIRST --to=LAST\n"
    "       tollix-report [-C DIR] [-f FORMAT] months\n"
    "       tollix-report [-C DIR] check\n"
    "       tollix-report --help | --version\n"
    "\n"
    "The reports of TOLLIX on standard output, from the logs AUTOSIG.JAN to\n"
    "AUTOSIG.DEC and the setup TOLLIX.CNF of the current directory, read as TOLLIX\n"
    "reads them. No file is written.\n"
    "\n"
    "Commands:\n"
    "  forums               by forum for the year\n"
    "  forums MONTH         by forum for one month: JAN..DEC or 1..12, any case\n"
    "  forums MONTH DAY     by forum for one day of that month, DAY 1..31\n"
    "  forums --from=YYYY-MM-DD --to=YYYY-MM-DD\n"
    "                       by forum for any period, both days included\n"
    "  months               by month for the year\n"
    "  check                what TOLLIX would read differently than meant, as\n"
    "                       FILE:LINE: message, then the records of each log\n"
    "\n"
    "Options:\n"
    "  -C DIR, --directory=DIR  change to DIR first\n"
    "  -f FORMAT, --format=FORMAT\n";
constexpr const char* kHelpAfterFormats =
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 done (check: nothing to report); 1 check reported something;\n"
    "2 wrong command line; 3 TOLLIX.CNF cannot be used; 4 the directory cannot be\n"
    "entered, or the output cannot be written.\n"
    "More in the manual: man tollix-report.\n";
constexpr size_t kFormatNameWidth = 7;  // "chart  ", where the summaries start

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A whole number of at most four digits within the bounds, or 0.
int SmallNumber(std::string_view text, int lowest, int highest) {
  // Four digits at most keep the sum far from overflow: "0012" gives 12, "00012" gives 0. Since 0
  // also means refusal, a caller whose lowest bound is 0 cannot tell the two apart.
  if (!IsDigits(text) || text.size() > 4) return 0;
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value >= lowest && value <= highest ? value : 0;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Month names are tried first, in any case: "feb" gives 2. Three characters that are no name still
// go on to the number reading, so "012" gives 12. The result is 0 when neither fits.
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

// The century rule matters here: 1900 is no leap year, 2000 is one.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "YYYY-MM-DD" of a day that exists, as "YYYYMMDD".
bool ReadDay(std::string_view text, DayText& day) {
  // The length is settled first, which keeps the fixed positions and the substr calls below within
  // the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const std::string_view year = text.substr(0, 4), month = text.substr(5, 2), date = text.substr(8, 2);
  // The year needs this test most: its SmallNumber result is not checked for refusal, while month
  // and date are refused on 0.
  if (!IsDigits(year) || !IsDigits(month) || !IsDigits(date)) return false;
  const int m = SmallNumber(month, 1, 12);
  if (m == 0) return false;
  int days = kDaysInMonth[m - 1];
  // For "2023-02-29" days becomes 28 and the date is refused below; for 2024 it stays 29 and the
  // result is "20240229".
  if (m == 2 && !IsLeapYear(SmallNumber(year, 0, 9999))) days = 28;
  if (SmallNumber(date, 1, days) == 0) return false;
  // The day is written only once every check has passed, so a refused text leaves it as it was.
  // With the year first and fixed widths, comparing two such days follows the calendar.
  std::memcpy(day.data(), year.data(), 4);
  std::memcpy(day.data() + 4, month.data(), 2);
  std::memcpy(day.data() + 6, date.data(), 2);
  return true;
}

// The option that getopt_long refused, as the user typed it.
std::string RefusedOption(int argc, char* argv[]) {
  // getopt_long leaves optind at the next argument to scan, so a refused long option stands just
  // before it. It is returned whole, with any "=value" typed after it.
  const int at = optind - 1;
  const bool inRange = at >= 1 && at < argc;
  if (inRange && std::strncmp(argv[at], "--", 2) == 0) return argv[at];
  // For a short option optopt holds the letter alone: a final -C without its directory is reported
  // as "-C".
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return inRange ? argv[at] : std::string("?");
}

// The command words after the options are read: the command, then a month and a day.
struct Words {
  // The views point into argv's own strings and copy nothing.
  std::vector<std::string_view> list;
};

// Returns the message of the first problem, or an empty string when the words make sense. The
// request may be partly filled when a message comes back.
std::string TakeWords(const Words& words, ReportCommandLine& request) {
  if (words.list.empty()) return "no command: forums, months or check";
  const std::string_view word = words.list[0];
  bool known = false;
  for (const CommandName& command : kCommands) {
    if (command.name == word) {
      request.command = command.command;
      known = true;
    }
  }
  if (!known) return "unknown command " + std::string(word) + ": forums, months or check";
  const size_t extra = words.list.size() - 1;
  if (request.command == ReportCommand::Months) request.report.kind = ReportKind::MonthsForYear;
  // Months and check end here, so the month and day below are read for forums alone.
  if (request.command != ReportCommand::Forums) {
    if (extra > 0) return std::string(word) + " takes no argument: " + std::string(words.list[1]);
    return {};
  }
  // More than two extra words means at least four in the list, so index 3 exists.
  if (extra > 2) return "forums takes a month and a day at most: " + std::string(words.list[3]);
  ReportRequest& report = request.report;
  if (extra >= 1) {
    report.kind = ReportKind::ForumsForMonth;
    report.month = MonthNumber(words.list[1]);
    // Zero is both the refusal and the mark of a month not given, so it must not get through:
    // BuildRequestedReport would take it for the whole year.
    if (report.month == 0) return "no such month: " + std::string(words.list[1]) + " (JAN..DEC or 1..12)";
  }
  if (extra == 2) {
    report.kind = ReportKind::ForumsForDay;
    // The bound is 31 whatever the month, as the help says; "FEB 30" is accepted here.
    report.day = SmallNumber(words.list[2], 1, 31);
    if (report.day == 0) return "no such day: " + std::string(words.list[2]) + " (1..31)";
  }
  return {};
}

}  // namespace

// Options are read first, then the words, then the rules that tie them together, since an option
// may stand before or after the command. The first problem ends the reading, and the request is
// meant for use only when problem is empty.
ParsedCommandLine ParseReportCommandLine(int argc, char* argv[]) {
  ParsedCommandLine parsed;
  ReportCommandLine& request = parsed.request;
  Words words;
  bool formatGiven = false, fromGiven = false, toGiven = false;
  optind = 0;  // a fresh scan, also when called again (the tests do)
  // Keeps getopt_long from printing messages of its own; the caller gets the text in problem
  // instead.
  opterr = 0;
  // "-": the words come back in their order among the options, so that the period options may
  // follow the command; ":": a missing argument is told apart.
  for (int code; (code = getopt_long(argc, argv, "-:C:f:h", kLongOptions, nullptr)) != -1;) {
    switch (code) {
      // With the leading "-" in the option string, 1 is the code of a word that is no option, and
      // optarg is that word.
      case 1:
        words.list.emplace_back(optarg);
        break;
      case 'C':
        // Each -C is kept, in the order typed; no directory is entered while the line is read.
        request.directories.emplace_back(optarg);
        break;
      case 'f': {
        // Remembered apart from the format itself, because check refuses even an explicit "-f
        // text". When -f is repeated, the last one counts.
        formatGiven = true;
        request.format = FindReportFormat(optarg);
        if (request.format == nullptr) {
          parsed.problem = std::string("unknown format ") + optarg + ": " + FormatNames();
          return parsed;
        }
        break;
      }
      case kFromOption:
      case kToOption: {
        // One case serves both ends of the period: from picks the flag, the day to fill and the
        // name in the message.
        const bool from = code == kFromOption;
        (from ? fromGiven : toGiven) = true;
        if (!ReadDay(optarg, from ? request.report.from : request.report.to)) {
          parsed.problem = std::string(from ? "--from" : "--to") + " takes a day as YYYY-MM-DD: " + optarg;
          return parsed;
        }
        break;
      }
      case 'h':
        request.command = ReportCommand::Help;
        // Help and version return at once, so they need no command and ignore what follows them; a
        // mistake typed earlier has already been reported.
        return parsed;
      case kVersionOption:
        request.command = ReportCommand::Version;
        return parsed;
      case ':':
        parsed.problem = "option " + RefusedOption(argc, argv) + " needs an argument";
        return parsed;
      default:
        parsed.problem = "unknown option " + RefusedOption(argc, argv);
        return parsed;
    }
  }
  for (int i = optind; i < argc; ++i) words.list.emplace_back(argv[i]);  // the words after "--"
  parsed.problem = TakeWords(words, request);
  if (!parsed.problem.empty()) return parsed;
  const bool period = fromGiven || toGiven;
  ReportRequest& report = request.report;
  // The order of these tests matters: once both flags are known to agree, a period has both its
  // days filled and they can be compared.
  if (request.command == ReportCommand::Check && formatGiven) {
    parsed.problem = "check takes no format";
  } else if (period && request.command != ReportCommand::Forums) {
    parsed.problem = "--from and --to are for forums only";
  } else if (fromGiven != toGiven) {
    parsed.problem = "--from and --to go together";
  } else if (period && report.month != 0) {
    parsed.problem = "a period takes no month or day";
  } else if (period && report.to < report.from) {
    parsed.problem = "--from is after --to";
  } else if (period) {
    report.kind = ReportKind::ForumsForPeriod;
  }
  return parsed;
}

const char* ReportUsage() { return kUsage; }

std::string ReportHelp() {
  std::string help = kHelpBeforeFormats;
  for (const ReportFormat& format : ReportFormats()) {
    help += "                       ";
    help += format.name;
    // Pads the name to the common column: "csv" gets four blanks. A name of seven letters or more
    // still gets one, and the test keeps the unsigned subtraction from wrapping around.
    help.append(format.name.size() < kFormatNameWidth ? kFormatNameWidth - format.name.size() : 1, ' ');
    help += format.summary;
    help += '\n';
  }
  help += kHelpAfterFormats;
  return help;
}

}  // namespace tollix
