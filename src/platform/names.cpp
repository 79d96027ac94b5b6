// The case-blind name lookup.
#include "platform/names.h"

#include <dirent.h>
#include <sys/stat.h>

namespace tollix {

namespace {

// Resolves a name to a current-directory entry. An empty name or an exact hit returns before the
// directory is read; only a miss scans its entries, folding ASCII letters alone so that the locale
// cannot change a match.
char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

std::string FindFileName(std::string_view name) {
  std::string exact(name);
  struct stat info;
  if (exact.empty() || ::lstat(exact.c_str(), &info) == 0) return exact;
  DIR* directory = ::opendir(".");
  if (directory == nullptr) return exact;
  std::string found;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view candidate = entry->d_name;
    if (!SameNameIgnoringCase(candidate, name)) continue;
    // readdir promises no order, so the smallest match is kept: of "Setup.dat" and "SETUP.dat",
    // the second wins.
    if (found.empty() || candidate < std::string_view(found)) found = candidate;
  }
  ::closedir(directory);
  return found.empty() ? exact : found;
}

}  // namespace tollix
