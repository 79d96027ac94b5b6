// Opening what a name holds, without waiting and never a terminal or a disk.
#include "platform/opening.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/io.h"

namespace tollix {

namespace {

// What the program never opens as one of its files: a pipe or a socket would make it wait for
// whoever is at the other end, a terminal would take the file's bytes from the keyboard and show
// the ones written, and a block device is a disk, which QUIT or a printout must never write.
bool IsRefusedKind(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISBLK(mode); }

}  // namespace

bool NameIsBad(const char* name) {
  const size_t length = std::strlen(name);
  return length == 0 || length > 64;
}

// Looks at what has the name before opening it, so that a block device is never opened at all,
// and at what was opened, in case the name changed in between.
Opened OpenWithoutWaiting(const std::string& name, int flags, mode_t mode) {
  Opened opened;
  struct stat info;
  if (::stat(name.c_str(), &info) == 0 && IsRefusedKind(info.st_mode)) {
    opened.refused = true;
    return opened;
  }
  const int fd = OpenFile(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    opened.reason = errno;
    return opened;
  }
  if ((::fstat(fd, &info) == 0 && IsRefusedKind(info.st_mode)) || ::isatty(fd)) {
    CloseFile(fd);
    opened.refused = true;
    return opened;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  opened.fd = fd;
  return opened;
}

FileError RefusedWriteCode(const std::string& found, const Opened& opened) {
  if (opened.refused) return file_error::kAccessDenied;
  const int reason = opened.reason;
  if (reason != EACCES && reason != EPERM && reason != EISDIR) return FileErrorFromErrno(reason);
  // Access denied: say why, by what already has the name.
  struct stat info;
  if (::lstat(found.c_str(), &info) != 0) return file_error::kDirectoryFull;
  if (S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return file_error::kReadOnlyConflict;
  }
  return file_error::kAccessDenied;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileBehindLinks(std::string path) {
  for (int hop = 0; hop < 16; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target) break;
    std::string next(target, static_cast<size_t>(length));
    path = next[0] == '/' ? next : DirectoryOf(path) + next;
  }
  return path;
}

}  // namespace tollix
