// tollix's command line: the directories, --help and --version, and what is wrong.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace tollix {
namespace {

// Runs sample command lines through the parser and compares the action, the directories in order
// and the problem text with one table. Parse puts the program name in front and builds the argv
// that main would get; its pointers reach into its own copy of the words, which lives until
// ParseCommandLine returns.
CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "tollix");
  std::vector<char*> argv;
  // Pointers are taken only after the insert above, which can move the strings and their
  // characters.
  for (std::string& word : words) argv.push_back(word.data());
  // The closing null follows C's rule for argv and is not counted in the argc passed below.
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(words.size()), argv.data());
}

TEST(CommandLine, EachCommandLine) {
  using Action = CommandLine::Action;
  const struct {
    std::vector<std::string> words;
    Action action;
    // Directories read before a mistake are kept: "-C logs extra" is wrong but still gives logs.
    std::vector<std::string> directories;
    const char* problem;
  } cases[] = {
      {{}, Action::Run, {}, ""},
      {{"-C", "logs"}, Action::Run, {"logs"}, ""},
      {{"-Clogs"}, Action::Run, {"logs"}, ""},
      {{"--directory=logs"}, Action::Run, {"logs"}, ""},
      {{"--directory", "logs", "-C", "1994"}, Action::Run, {"logs", "1994"}, ""},
      {{"--dir=logs"}, Action::Run, {"logs"}, ""},  // getopt_long takes a long option's unique start
      {{"--help"}, Action::Help, {}, ""},
      {{"-h"}, Action::Help, {}, ""},
      {{"--version"}, Action::Version, {}, ""},
      {{"--bogus"}, Action::Wrong, {}, "unknown option --bogus"},
      {{"-x"}, Action::Wrong, {}, "unknown option -x"},
      {{"--help=yes"}, Action::Wrong, {}, "unknown option --help=yes"},
      {{"-C"}, Action::Wrong, {}, "option -C needs a directory"},
      {{"--directory"}, Action::Wrong, {}, "option --directory needs a directory"},
      {{"logs"}, Action::Wrong, {}, "unexpected argument logs (tollix takes no arguments)"},
      {{"-C", "logs", "extra"}, Action::Wrong, {"logs"}, "unexpected argument extra (tollix takes no arguments)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const CommandLine line = Parse(c.words);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.directories, c.directories);
    // Checked on the good rows too, where the text must be empty.
    EXPECT_EQ(line.problem, c.problem);
  }
}

}  // namespace
}  // namespace tollix
