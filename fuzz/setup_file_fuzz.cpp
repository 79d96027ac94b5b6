// The setup loader on an arbitrary "TOLLIX.CNF": a file of 62 bytes or more is taken as it is,
// a shorter one ends the program through the error line; the file is never changed by loading,
// and a save rewrites its first 62 bytes only.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "config/setup_file.h"
#include "fuzz_support.h"
#include "program/error_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tollix;
  const fuzz::InWorkDirectory inWorkDirectory;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteBytes("TOLLIX.CNF", bytes);

  fuzz::FuzzRig rig;
  ProgramState& state = rig.state;
  rig.terminal.Type(KeyEnter);  // the error line waits for a key
  bool ended = false;
  try {
    LoadOrCreateSetup(state);
  } catch (const ProgramExit&) {
    ended = true;
  } catch (const KeysExhausted&) {
    TOLLIX_FUZZ_CHECK(false);
  }
  TOLLIX_FUZZ_CHECK(ended == (size < sizeof(Setup)));
  TOLLIX_FUZZ_CHECK(fuzz::ReadBytes("TOLLIX.CNF") == bytes);
  if (ended) {
    TOLLIX_FUZZ_CHECK(state.errors.programLoc == 1);
    return 0;
  }
  TOLLIX_FUZZ_CHECK(std::memcmp(&state.setup.record, data, sizeof(Setup)) == 0);
  TOLLIX_FUZZ_CHECK(state.texts.headingLines[heading::kBaudHeading].size() == 70);
  for (const Name8& name : state.setup.freeForums) {
    TOLLIX_FUZZ_CHECK(std::memcmp(name.data(), data + 22 + 8 * (&name - state.setup.freeForums.data()), 8) == 0);
  }

  // A save changes nothing when nothing was edited, whatever the file holds after byte 62.
  SaveSetup(state);
  TOLLIX_FUZZ_CHECK(state.errors.lastFileError == file_error::kNone);
  TOLLIX_FUZZ_CHECK(fuzz::ReadBytes("TOLLIX.CNF") == bytes);
  return 0;
}
