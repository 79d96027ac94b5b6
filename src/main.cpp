// The program: the real terminal, the system, the printer file and one run of TOLLIX.
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

#include "app/command_line.h"
#include "app/startup.h"
#include "console/console.h"
#include "console/curses_terminal.h"
#include "console/printer.h"
#include "platform/system.h"
#include "program/program_state.h"

int main(int argc, char* argv[]) {
  using namespace tollix;
  // The options first: --help and --version need no terminal, and a wrong command line touches
  // no file.
  if (const std::optional<int> status = TakeCommandLine(argc, argv)) return *status;
  // Checked before any file is touched, so that a run from a pipe or a script changes nothing.
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fputs("tollix: needs an interactive terminal (standard input and output must be a terminal)\n", stderr);
    return 1;
  }

  // A write that the system refuses (a file over `ulimit -f`, a pipe without a reader) fails like
  // any other, so the program's own error line or print notice answers it.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  std::unique_ptr<CursesTerminal> terminal;
  try {
    terminal = std::make_unique<CursesTerminal>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tollix: needs an interactive terminal: %s\n", e.what());
    return 1;
  }

  Console console(*terminal);
  RealSystem system;
  FilePrinter printer;
  auto state = std::make_unique<ProgramState>(console, system, printer);
  const int status = RunToExitStatus(*state, [&] { terminal->Close(); }, stderr);
  terminal->Close();
  return status;
}
