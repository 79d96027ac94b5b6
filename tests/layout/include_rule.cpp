// Which folder may include which.
#include "layout/include_rule.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <span>

namespace tollix::layout {

namespace {

namespace fs = std::filesystem;

// What each folder of src/ may include besides base/ and itself. model/ holds the plain data of
// the run (the program state is made of it), so it stands beside base/ at the bottom. A folder's
// screens (its files of that name, .h and .cpp) draw on the console and so may include console/
// and program/ besides; the rest of the folder knows no screen.
struct FolderRule {
  std::string_view folder;
  std::array<std::string_view, 8> may;
  std::array<std::string_view, 2> screens{};
};
constexpr std::array<std::string_view, 2> kScreensMay = {"console", "program"};
constexpr std::array<FolderRule, 10> kFolderRules = {{
    {"base", {}},
    {"model", {}},
    // The terminal and the printer devices write to files through platform/'s loops.
    {"console", {"platform"}},
    {"platform", {}},
    {"program", {"console", "platform", "model"}},
    {"config", {"console", "platform", "model", "program"}},
    // The load draws nothing: what it has to say goes to its notices, which app/ shows.
    {"ingest", {"platform", "model"}},
    {"reports", {"model"}, {"viewer"}},
    {"tollix_report", {"console", "platform", "model", "program", "config", "ingest", "reports"}},
    {"app", {"console", "platform", "model", "program", "config", "ingest", "reports"}},
}};

// The headers of the C++ standard library (C++20), which every file may include.
constexpr std::string_view kStandardHeaders[] = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno", "cfenv",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "codecvt", "compare", "complex",
    "concepts", "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio",
    "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "filesystem",
    "format", "forward_list", "fstream", "functional", "future", "initializer_list", "iomanip", "ios", "iosfwd",
    "iostream", "istream", "iterator", "latch", "limits", "list", "locale", "map", "memory", "memory_resource",
    "mutex", "new", "numbers", "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex",
    "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span", "sstream", "stack",
    "stdexcept", "stop_token", "streambuf", "string", "string_view", "syncstream", "system_error", "thread", "tuple",
    "type_traits", "typeindex", "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant",
    "vector", "version",
};

// The system headers each folder of src/ may include besides the standard library. platform/ is
// where the operating system is met and takes any (kAnyHeader); console/ meets the terminal; the
// load's vector code takes the compiler's intrinsics. base/ and model/ take none, nor does a
// folder not named here.
constexpr std::string_view kAnyHeader = "*";
struct SystemHeaders {
  std::string_view folder;
  std::array<std::string_view, 4> may;
};
constexpr std::array<SystemHeaders, 5> kSystemHeaders = {{
    {"platform", {kAnyHeader}},
    {"console", {"fcntl.h", "poll.h", "termios.h", "unistd.h"}},
    // The log reader holds a file descriptor and what stat said of the name it opens.
    {"ingest", {"emmintrin.h", "immintrin.h", "sys/stat.h", "unistd.h"}},
    {"app", {"getopt.h", "unistd.h"}},
    {"tollix_report", {"dirent.h", "getopt.h", "sys/stat.h", "unistd.h"}},
}};
// The libraries' headers, each in the one file that uses the library: the terminal's curses, the
// plans file's toml++.
struct LibraryHeader {
  std::string_view header;
  std::string_view file;
};
constexpr LibraryHeader kLibraryHeaders[] = {
    {"curses.h", "src/console/curses_terminal.cpp"},
    {"toml++/toml.h", "src/tollix_report/plans_file.cpp"},
};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "src/ingest/log_reader.cpp" gives "ingest"; a file at the top of src/ (the two mains) gives "".
std::string_view SourceFolder(std::string_view path) {
  if (!StartsWith(path, "src/")) return {};
  const std::string_view rest = path.substr(4);
  const size_t slash = rest.find('/');
  return slash == std::string_view::npos ? std::string_view{} : rest.substr(0, slash);
}

// The folder of src/ that a test file of tests/ stands for: "tests/app/x.cpp" gives "app".
std::string_view TestedFolder(std::string_view path) {
  if (!StartsWith(path, "tests/")) return {};
  const std::string_view rest = path.substr(6);
  const size_t slash = rest.find('/');
  return slash == std::string_view::npos ? std::string_view{} : rest.substr(0, slash);
}

// "src/reports/viewer.cpp" gives "viewer": the file's name without its folder and extension.
std::string_view FileStem(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

bool Holds(std::span<const std::string_view> list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string ForbiddenInclude(std::string_view file, std::string_view included) {
  if (!StartsWith(included, "src/")) return {};
  const std::string_view to = SourceFolder(included);
  const std::string_view tested = TestedFolder(file);
  // Who may reach the two roofs of the tree.
  if (to == "app" && SourceFolder(file) != "app" && file != "src/main.cpp" && !StartsWith(file, "tools/") &&
      tested != "app" && tested != "tools") {
    return "only main.cpp, tools/ and the tests of app/ include app/";
  }
  // tollix-report's plans are timed and fuzzed beside the program's own parts.
  if (to == "tollix_report" && SourceFolder(file) != "tollix_report" && file != "src/report_main.cpp" &&
      tested != "tollix_report" && !StartsWith(file, "bench/") && !StartsWith(file, "fuzz/")) {
    return "only report_main.cpp, bench/, fuzz/ and the tests of tollix_report/ include tollix_report/";
  }
  if (!StartsWith(file, "src/")) return {};

  const std::string_view from = SourceFolder(file);
  if (from.empty()) return {};  // the two mains wire whatever they run
  if (to.empty()) return "nothing includes a main";
  if (to == "base") return {};
  if (from == to) return {};
  for (const FolderRule& rule : kFolderRules) {
    if (rule.folder != from) continue;
    if (Holds(rule.may, to)) return {};
    const bool screen = Holds(rule.screens, FileStem(file));
    if (screen && Holds(kScreensMay, to)) return {};
    std::string reason = std::string(from) + "/ may not include " + std::string(to) + "/";
    if (to == "config" || to == "ingest" || to == "reports") reason += " operations";
    if (Holds(kScreensMay, to) && !screen) reason += " (only its screens draw)";
    return reason;
  }
  return "src/" + std::string(from) + "/ is not a folder of the layout";
}

std::string ForbiddenSystemHeader(std::string_view file, std::string_view header) {
  if (std::find(std::begin(kStandardHeaders), std::end(kStandardHeaders), header) != std::end(kStandardHeaders)) return {};
  const std::string_view folder = SourceFolder(file);
  if (folder.empty()) return {};  // the two mains, and files outside src/
  for (const LibraryHeader& library : kLibraryHeaders) {
    if (header != library.header) continue;
    return file == library.file ? "" : "only " + std::string(library.file) + " includes <" + std::string(header) + ">";
  }
  for (const SystemHeaders& allowed : kSystemHeaders) {
    if (allowed.folder != folder) continue;
    for (std::string_view may : allowed.may) {
      if (may == header || may == kAnyHeader) return {};
    }
  }
  return std::string(folder) + "/ may not include the system header <" + std::string(header) + ">";
}

Findings CheckTree(const fs::path& root) {
  Findings findings;
  std::map<std::string, std::vector<std::string>> graph;  // src/ files and what they include of src/
  for (const char* top : {"src", "tools", "tests", "bench", "fuzz"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, 8, "#include") != 0) continue;
        if (const size_t angle = line.find('<', at); angle != std::string::npos && line.find('"', at) > angle) {
          const size_t end = line.find('>', angle);
          if (end == std::string::npos) continue;
          const std::string header = line.substr(angle + 1, end - angle - 1);
          const std::string reason = ForbiddenSystemHeader(file, header);
          if (!reason.empty()) findings.push_back(file + ":" + std::to_string(number) + ": #include <" + header + ">: " + reason);
          continue;
        }
        const size_t open = line.find('"', at);
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        // Includes are written from src/ (or, in tools, tests, bench and fuzz, from their roots).
        const std::string included = "src/" + name;
        if (!fs::exists(root / included)) continue;
        const std::string reason = ForbiddenInclude(file, included);
        if (!reason.empty()) {
          findings.push_back(file + ":" + std::to_string(number) + ": #include \"" + name + "\": " + reason);
        }
        if (StartsWith(file, "src/")) graph[file].push_back(included);
      }
    }
  }

  // Include cycles among the files of src/: a depth-first walk that meets a file still open.
  std::map<std::string, int> mark;  // 1 open, 2 done
  std::vector<std::string> path;
  const auto visit = [&](const auto& self, const std::string& file) -> void {
    mark[file] = 1;
    path.push_back(file);
    for (const std::string& next : graph[file]) {
      if (mark[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
        findings.push_back(file + ":1: include cycle: " + cycle + next);
      } else if (mark[next] == 0) {
        self(self, next);
      }
    }
    path.pop_back();
    mark[file] = 2;
  };
  std::set<std::string> files;
  for (const auto& [file, includes] : graph) files.insert(file);
  for (const std::string& file : files) {
    if (mark[file] == 0) visit(visit, file);
  }
  return findings;
}

}  // namespace tollix::layout
