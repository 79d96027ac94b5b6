// A whole program state on a terminal and a printer of the caller's choosing, with fixed system
// figures (free memory, today's date): what the tests, the benchmarks, the fuzz targets and the
// headless driver run the program on.
#pragma once

#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "platform/system.h"
#include "program/program_state.h"

namespace tollix::tools {

struct ProgramRig {
  ProgramRig(Terminal& terminal, PrinterDevice& printer) : console(terminal), state(console, system, printer) {}
  ProgramRig(const ProgramRig&) = delete;
  ProgramRig& operator=(const ProgramRig&) = delete;

  Console console;
  FixedSystem system;
  ProgramState state;
};

}  // namespace tollix::tools
