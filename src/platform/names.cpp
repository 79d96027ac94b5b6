// The case-blind name lookups: of any file, and of a log, which only an ordinary file can be.
#include "platform/names.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace tollix {

namespace {

// Resolves a name to a current-directory entry. An empty name or an exact hit returns before the
// directory is read; only a miss scans its entries, folding ASCII letters alone so that the locale
// cannot change a match.
char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsOrdinaryFile(const std::string& name, struct stat& info) {
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

namespace {

// The other names of the current directory that are the name but for case, in byte order.
std::vector<std::string> NamesButForCase(std::string_view name) {
  std::vector<std::string> matches;
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return matches;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view candidate = entry->d_name;
    if (candidate != name && SameNameIgnoringCase(candidate, name)) matches.emplace_back(candidate);
  }
  ::closedir(directory);
  std::sort(matches.begin(), matches.end());
  return matches;
}

}  // namespace

std::string FindFileName(std::string_view name) {
  std::string exact(name);
  struct stat info;
  if (exact.empty() || ::lstat(exact.c_str(), &info) == 0) return exact;
  const std::vector<std::string> matches = NamesButForCase(name);
  return matches.empty() ? exact : matches.front();
}

std::optional<std::string> FindOrdinaryFile(std::string_view name, struct stat* info) {
  struct stat own;
  if (info == nullptr) info = &own;
  std::string exact(name);
  if (exact.empty()) return std::nullopt;
  // Nearly always the log is there under its own name: one stat, and no directory read.
  if (IsOrdinaryFile(exact, *info)) return exact;
  for (const std::string& match : NamesButForCase(name)) {
    if (IsOrdinaryFile(match, *info)) return match;
  }
  return std::nullopt;
}

}  // namespace tollix
