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
        const size_t open = line.find('"', at);
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos) continue;  // a system header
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
