// tollix's options through getopt_long, and what main does with them.
#include "app/command_line.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <unistd.h>

#include "base/escaped_text.h"
#include "platform/locale.h"

namespace tollix {

namespace {

constexpr int kVersionOption = 256;  // a long option without a letter

constexpr option kLongOptions[] = {
    {"directory", required_argument, nullptr, 'C'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

constexpr const char* kHelp =
    "usage: tollix [-C DIR | --directory=DIR] [--help] [--version]\n"
    "\n"
    "Shows what the connect time logged in AUTOSIG.JAN to AUTOSIG.DEC has cost, on\n"
    "full-screen reports by forum and by month, in a terminal of at least 80 columns\n"
    "and 25 rows. The logs, the setup TOLLIX.CNF, TOLLIX.CUM and the printed reports\n"
    "in TOLLIX.PRN are all in the current directory.\n"
    "\n"
    "  -C DIR, --directory=DIR  change to DIR first, then run there\n"
    "  -h, --help               show this help and exit\n"
    "      --version            show the version and exit\n"
    "\n"
    "The same reports for scripts, and a check of the logs: tollix-report --help.\n"
    "More in the manual: man tollix.\n";

// Whether the user's characters are UTF-8, for the messages that repeat what was typed. Only the
// character set is taken, as the terminal takes it later.
bool UserLocaleIsUtf8() {
  std::setlocale(LC_CTYPE, "");
  return LocaleIsUtf8();
}

// The option that getopt_long refused, as the user typed it.
std::string RefusedOption(int argc, char* argv[], int code) {
  const int at = optind - 1;
  const bool inRange = at >= 1 && at < argc;
  if (inRange && std::strncmp(argv[at], "--", 2) == 0) return argv[at];
  if (optopt != 0) return std::string("-") + static_cast<char>(optopt);
  return inRange ? argv[at] : std::string(code == ':' ? "an option" : "?");
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* argv[]) {
  CommandLine line;
  optind = 0;  // a fresh scan, also when called again (the tests do)
  opterr = 0;
  // "+": options end at the first argument that is none; ":": a missing argument is told apart.
  for (int code; (code = getopt_long(argc, argv, "+:C:h", kLongOptions, nullptr)) != -1;) {
    switch (code) {
      case 'C':
        line.directories.emplace_back(optarg);
        break;
      case 'h':
        line.action = CommandLine::Action::Help;
        return line;
      case kVersionOption:
        line.action = CommandLine::Action::Version;
        return line;
      case ':':
        line.action = CommandLine::Action::Wrong;
        line.problem = "option " + RefusedOption(argc, argv, code) + " needs a directory";
        return line;
      default:
        line.action = CommandLine::Action::Wrong;
        line.problem = "unknown option " + RefusedOption(argc, argv, code);
        return line;
    }
  }
  if (optind < argc) {
    line.action = CommandLine::Action::Wrong;
    line.problem = std::string("unexpected argument ") + argv[optind] + " (tollix takes no arguments)";
  }
  return line;
}

std::optional<int> TakeCommandLine(int argc, char* argv[]) {
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(kHelp, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLine::Action::Version:
      std::fputs("tollix " TOLLIX_VERSION "\n", stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandLine::Action::Wrong:
      std::fprintf(stderr, "tollix: %s\nTry 'tollix --help' for more information.\n",
                   EscapedText(line.problem, UserLocaleIsUtf8()).c_str());
      return 2;
    case CommandLine::Action::Run:
      break;
  }
  for (const std::string& directory : line.directories) {
    if (::chdir(directory.c_str()) != 0) {
      const int error = errno;
      std::fprintf(stderr, "tollix: cannot change to directory %s: %s\n",
                   EscapedText(directory, UserLocaleIsUtf8()).c_str(), std::strerror(error));
      return 1;
    }
  }
  return std::nullopt;
}

}  // namespace tollix
