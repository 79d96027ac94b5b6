// tollix's command line: the directory to run in, --help and --version. Everything else of the
// program is its screens; a wrong command line never reaches them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tollix {

struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  // -C DIR / --directory=DIR, in the order given; each is entered from the one before.
  std::vector<std::string> directories;
  std::string problem;  // what is wrong, for Action::Wrong
};

// Reads the options with getopt_long; the first argument that is no option is wrong.
CommandLine ParseCommandLine(int argc, char* argv[]);

// What main does with its command line before anything else: prints the help or the version on
// standard output, or the problem and where to find the help on standard error, and enters the
// directories.
// The exit status when the program ends here (0 for help and version, 2 for a wrong command
// line, 1 for a directory that cannot be entered); none when the program runs.
std::optional<int> TakeCommandLine(int argc, char* argv[]);

}  // namespace tollix
