// The whole program under arbitrary files and keys: the menu, the pickers, the setup screen, the
// viewer, the printout and QUIT together, each run in a fresh directory. An input is a case of
// tools/program_case.h (a few logs, TOLLIX.CNF, TOLLIX.CUM and TOLLIX.PRN, some of them
// directories, and keys of the whole key set); the mutator below changes one part at a time, so
// that the parts stay apart. After every run the rules of a whole run are checked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "tools/key_set.h"
#include "tools/program_case.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using namespace tollix;
using namespace tollix::tools;

RunDirectories& Directories() {
  static RunDirectories directories;
  return directories;
}

// The keys that move the program on, more often than the rest of the key set.
constexpr KeyCode kUsefulKeys[] = {KeyEnter, KeyEnter, KeyEsc, KeyEsc, KeyUp, KeyDown, KeyDown, KeyLeft,
                                   KeyRight, KeyBackspace, 'P', 'p', 'Y', 'N', 'M', 'C', '1', '2', '.', ' '};

constexpr std::string_view kLogLines[] = {
    "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n",
    "03-14-1994,9600,T10:00:00,READ,2.0,ALPHA\r\n",
    "01-02-1994,300,T23:59:59,READ,.5,zebra\r\n",
    "12-31-1994,38400,T00:00:01,,3276.8,CatchAll\r\n",
    "\r\n",
    "\x1a",
};

std::string SetupBytes() { return "NM 2400 960012.8022.80" + std::string(40, ' '); }

// One part's bytes, by libFuzzer's own mutations, within a room of maxSize bytes.
void MutateBytes(std::string& bytes, size_t maxSize) {
  const size_t size = bytes.size();
  bytes.resize(std::max(maxSize, size));
  bytes.resize(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(bytes.data()), size, bytes.size()));
}

CaseEntry NewEntry(std::minstd_rand& random) {
  CaseEntry entry;
  entry.file = static_cast<int>(random() % kCaseFiles);
  entry.lowerCase = random() % 8 == 0;
  entry.directory = random() % 10 == 0;
  if (entry.file < kSetupFile) {
    for (unsigned lines = 1 + random() % 4; lines > 0; --lines) entry.bytes += kLogLines[random() % std::size(kLogLines)];
  } else if (entry.file == kSetupFile) {
    entry.bytes = SetupBytes().substr(0, random() % 2 == 0 ? 62 : random() % 70);
    if (random() % 3 == 0) entry.bytes[0] = 'Y';
  } else {
    entry.bytes = std::string(random() % 60, static_cast<char>(random()));
  }
  return entry;
}

KeyCode RandomKey(std::minstd_rand& random) {
  if (random() % 3 != 0) return kUsefulKeys[random() % std::size(kUsefulKeys)];
  const std::span<const KeyCode> extended = ExtendedKeys();
  if (random() % 2 == 0) return extended[random() % extended.size()];
  return static_cast<KeyCode>(1 + random() % 255);
}

void MutateKeys(std::vector<KeyCode>& keys, std::minstd_rand& random) {
  switch (random() % 4) {
    case 0:
    case 1: {  // a few keys put in somewhere
      if (keys.size() >= kMostKeys) break;
      const size_t at = keys.empty() ? 0 : random() % (keys.size() + 1);
      const size_t count = 1 + random() % 4;
      for (size_t i = 0; i < count; ++i) keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), RandomKey(random));
      break;
    }
    case 2:  // a run of keys taken out
      if (!keys.empty()) {
        const size_t at = random() % keys.size();
        const size_t count = std::min(keys.size() - at, static_cast<size_t>(1 + random() % 4));
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at), keys.begin() + static_cast<std::ptrdiff_t>(at + count));
      }
      break;
    default:  // one key changed
      if (!keys.empty()) keys[random() % keys.size()] = RandomKey(random);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ProgramCase programCase = ReadCase(std::string_view(reinterpret_cast<const char*>(data), size));
  const RunResult result = RunProgramCase(programCase, Directories().Fresh());
  Directories().Remove();
  if (!result.broken.empty()) {
    for (const std::string& rule : result.broken) std::fprintf(stderr, "program_fuzz: broken rule: %s\n", rule.c_str());
    std::abort();
  }
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  ProgramCase programCase = ReadCase(std::string_view(reinterpret_cast<const char*>(data), size));
  switch (random() % 10) {
    case 0:
    case 1:
    case 2:
      MutateKeys(programCase.keys, random);
      break;
    case 3:
    case 4:
    case 5:
      if (!programCase.entries.empty()) {
        CaseEntry& entry = programCase.entries[random() % programCase.entries.size()];
        const size_t room = entry.file < kSetupFile ? 2048 : 128;
        MutateBytes(entry.bytes, std::min(room, maxSize / 2));
        break;
      }
      [[fallthrough]];
    case 6:
      if (programCase.entries.size() < 8) programCase.entries.push_back(NewEntry(random));
      break;
    case 7:
      if (!programCase.entries.empty()) {
        programCase.entries.erase(programCase.entries.begin() +
                                  static_cast<std::ptrdiff_t>(random() % programCase.entries.size()));
      }
      break;
    case 8:
      if (!programCase.entries.empty()) {
        CaseEntry& entry = programCase.entries[random() % programCase.entries.size()];
        switch (random() % 3) {
          case 0: entry.directory = !entry.directory; break;
          case 1: entry.lowerCase = !entry.lowerCase; break;
          default: entry.file = static_cast<int>(random() % kCaseFiles); break;
        }
      }
      break;
    default:
      programCase.recordLimit = random() % 3 == 0 ? 0 : static_cast<uint16_t>(random() % 40);
      break;
  }
  const std::string bytes = WriteCase(programCase);
  if (bytes.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::copy(bytes.begin(), bytes.end(), data);
  return bytes.size();
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* data1, size_t size1, const uint8_t* data2, size_t size2,
                                            uint8_t* out, size_t maxOutSize, unsigned int seed) {
  std::minstd_rand random(seed);
  ProgramCase one = ReadCase(std::string_view(reinterpret_cast<const char*>(data1), size1));
  const ProgramCase two = ReadCase(std::string_view(reinterpret_cast<const char*>(data2), size2));
  // The files of one with some of the other's, and the keys of one followed by the other's.
  for (const CaseEntry& entry : two.entries) {
    if (random() % 2 == 0) one.entries.push_back(entry);
  }
  const size_t cut = one.keys.empty() ? 0 : random() % (one.keys.size() + 1);
  one.keys.resize(cut);
  one.keys.insert(one.keys.end(), two.keys.begin(), two.keys.end());
  const std::string bytes = WriteCase(one);
  if (bytes.size() > maxOutSize) return 0;
  std::copy(bytes.begin(), bytes.end(), out);
  return bytes.size();
}
