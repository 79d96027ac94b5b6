// What the tests stand on: a whole program state on a recording terminal, a scratch directory
// as the current directory, and file helpers.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/scripted_terminal.h"
#include "program/program_state.h"
#include "tools/program_rig.h"

namespace tollix::testkit {

// Makes a fresh directory, changes into it, and changes back and removes it at the end.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Writes bytes to a file of the current directory.
void WriteFile(const std::string& name, std::string_view bytes);
// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::string& name);

// Keeps every screen the program showed, so a test can look at a screen of the middle of a run,
// such as a notice while it waited.
class RecordingTerminal : public ScriptedTerminal {
 public:
  void Present(const Screen& screen) override {
    ScriptedTerminal::Present(screen);
    shown.push_back(screen);
  }
  std::vector<Screen> shown;
};

// A whole program state (the shared program rig) on a recording terminal, with an in-memory
// printer unless the test brings another.
struct TestRig {
  TestRig() : TestRig(nullptr) {}
  explicit TestRig(PrinterDevice& otherPrinter) : TestRig(&otherPrinter) {}

  RecordingTerminal terminal;
  MemoryPrinter printer;  // the printer unless another was given
  tools::ProgramRig program;
  Console& console = program.console;
  FixedSystem& system = program.system;
  ProgramState& state = program.state;

  // Characters of a row, columns from..to (1-based, inclusive), as bytes.
  std::string Text(int row, int from = 1, int to = 80) const;
  uint8_t Attr(int row, int column) const;
  // True when every cell of the row range has the attribute.
  bool AttrRun(int row, int from, int to, uint8_t attribute) const;

  // Runs the flow until it ends the program; returns the exit status. Fails the test, and
  // returns -1, when the flow waits for a key the script does not have.
  int RunToExit(const std::function<void()>& flow);
  // Runs the flow; returns true when it returned normally, false (without failing) when it ended
  // the program or ran out of keys.
  bool RunUntilKeysRunOut(const std::function<void()>& flow);

 private:
  explicit TestRig(PrinterDevice* otherPrinter) : program(terminal, otherPrinter ? *otherPrinter : printer) {}
};

}  // namespace tollix::testkit
