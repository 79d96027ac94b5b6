// The scripted-terminal rig of the tests.
#include "support/test_rig.h"

#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "program/error_path.h"

namespace tollix::testkit {

// Gives a test a directory of its own to stand in, whole-file helpers, looks at the screen by row
// and column, and ways to run a flow to its end. The directory is the current one of the whole
// process, so relative names reach it only while the object lives. The run helpers turn the
// exceptions that end a flow into plain results, after which the test can still look at the
// screen.
ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("tollix-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // The error_code forms do not throw, as a destructor must not. The old directory comes back
  // first, so the one removed is no longer the current one.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TestRig::Text(int row, int from, int to) const {
  // Both ends count: columns 33 to 37 give substr(32, 5).
  return console.screen.RowText(row).substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

uint8_t TestRig::Attr(int row, int column) const { return console.screen.At(row, column)->attribute; }

bool TestRig::AttrRun(int row, int from, int to, uint8_t attribute) const {
  for (int column = from; column <= to; ++column) {
    if (Attr(row, column) != attribute) return false;
  }
  return true;
}

int TestRig::RunToExit(const std::function<void()>& flow) {
  try {
    flow();
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const KeysExhausted& e) {
    ADD_FAILURE() << e.what();
    return -1;
  }
  ADD_FAILURE() << "the flow returned without ending the program";
  return -1;
}

bool TestRig::RunUntilKeysRunOut(const std::function<void()>& flow) {
  try {
    flow();
  } catch (const ProgramExit&) {
    return false;
  } catch (const KeysExhausted&) {
    return false;
  }
  return true;
}

}  // namespace tollix::testkit
