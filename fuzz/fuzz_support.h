// What the fuzz targets share: a private working directory for the files they write, a whole
// program state on the scripted terminal, and a check that stops the run on a broken rule.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "console/printer.h"
#include "console/scripted_terminal.h"
#include "program/program_state.h"
#include "tools/program_rig.h"

namespace tollix::fuzz {

// While it lives, the current directory is the process's own temporary directory, made on first
// use and removed at exit; libFuzzer's own paths (corpus, artifacts) stay relative to where it
// was started.
class InWorkDirectory {
 public:
  InWorkDirectory() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(Path()); }
  ~InWorkDirectory() { std::filesystem::current_path(previous_); }
  InWorkDirectory(const InWorkDirectory&) = delete;
  InWorkDirectory& operator=(const InWorkDirectory&) = delete;

 private:
  struct Directory {
    std::filesystem::path path;
    Directory() {
      std::string pattern = (std::filesystem::temp_directory_path() / "tollix-fuzz-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tollix fuzz: no working directory");
        std::abort();
      }
      path = pattern;
    }
    ~Directory() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const std::filesystem::path& Path() {
    static const Directory directory;
    return directory.path;
  }
  std::filesystem::path previous_;
};

inline void WriteBytes(const char* name, std::string_view bytes) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  std::fclose(file);
}

inline std::string ReadBytes(const char* name) {
  std::string bytes;
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return bytes;
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
  std::fclose(file);
  return bytes;
}

struct FuzzRig {
  ScriptedTerminal terminal;
  MemoryPrinter printer;
  tools::ProgramRig program{terminal, printer};
  Console& console = program.console;
  FixedSystem& system = program.system;
  ProgramState& state = program.state;
};

// A rule of the program that the input broke: report it and stop, so libFuzzer keeps the input.
#define TOLLIX_FUZZ_CHECK(condition)                                                        \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);   \
      std::abort();                                                                         \
    }                                                                                       \
  } while (0)

}  // namespace tollix::fuzz
