// A whole program state on a terminal and a printer of the caller's choosing, with fixed system
// figures (free memory, today's date): what the tests, the benchmarks, the fuzz targets and the
// headless driver run the program on.
#pragma once

#include "console/console.h"
#include "console/printer.h"
#include "console/terminal.h"
#include "ingest/load_notices.h"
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

// The notices of a load that shows nothing and waits for no key: for what wants the records the
// load makes and not the program's load screen.
struct QuietNotices final : LoadNotices {
  void LoadStarted(const UsageStore&) override {}
  void RecordsCounted(const UsageStore&) override {}
  void StoreFull(const UsageStore&, int) override {}
  void ForumLimit() override {}
};

}  // namespace tollix::tools
