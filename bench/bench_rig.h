// What every benchmark stands on: the full-size logs, made once into temporary directories (one
// with each month's lines in time order as a navigator writes them, one with them shuffled), and
// a whole program state on the scripted terminal with an in-memory printer.
#pragma once

#include <filesystem>

#include "console/printer.h"
#include "console/scripted_terminal.h"
#include "program/program_state.h"
#include "tools/program_rig.h"

namespace tollix::bench {

// The size the store is made for on a machine with plenty of memory, spread as a busy year.
inline constexpr int kFullRecords = 32'766;
inline constexpr int kFullForums = 150;

enum class LogOrder { kTimeOrder, kShuffled };

struct BenchRig {
  BenchRig() { program.system.freeMemory = 4'000'000'000u; }
  ScriptedTerminal terminal;
  MemoryPrinter printer;
  tools::ProgramRig program{terminal, printer};
  ProgramState& state = program.state;

  // The load sequence on the state, with nothing shown (the forum-limit notice that 150 forums
  // bring up waits for no key).
  void Load();
};

// Makes both sets of logs on first use and changes into the directory of the one asked for.
void UseFullSizeLogs(LogOrder order);

// A state loaded from the full-size logs in time order once, shared by the benchmarks that
// only read it.
BenchRig& LoadedRig();

}  // namespace tollix::bench
