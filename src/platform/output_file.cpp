// The output file of a command line: its place after its links, and its whole replacement.
#include "platform/output_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io.h"
#include "platform/opening.h"

namespace tollix {

namespace {

constexpr int kMostLinks = 40;  // as the system follows them

// The signals that end the program wait while a temporary file exists, so that none leaves it
// behind; a file too large for the limit fails its write (EFBIG) instead of ending the program.
class QuietWhileReplacing {
 public:
  QuietWhileReplacing() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &before_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &fileSize_);
  }
  ~QuietWhileReplacing() {
    sigaction(SIGXFSZ, &fileSize_, nullptr);
    sigprocmask(SIG_SETMASK, &before_, nullptr);
  }
  QuietWhileReplacing(const QuietWhileReplacing&) = delete;
  QuietWhileReplacing& operator=(const QuietWhileReplacing&) = delete;

 private:
  sigset_t before_{};
  struct sigaction fileSize_ {};
};

int WriteBytes(int fd, std::string_view bytes) {
  const IoResult written = WriteAll(fd, bytes.data(), bytes.size());
  if (written.done == bytes.size()) return 0;
  return written.error != 0 ? written.error : ENOSPC;
}

// Closes the descriptor; a failed close is the write's failure too (a full disk on NFS).
int Close(int fd) { return CloseFile(fd) != 0 ? errno : 0; }

int WriteInPlace(const std::string& name, std::string_view bytes) {
  // A FIFO waits for its reader in the open.
  const int fd = OpenFile(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  const int error = WriteBytes(fd, bytes);
  const int closed = Close(fd);
  return error != 0 ? error : closed;
}

int ReplaceWhole(const std::string& path, std::string_view bytes) {
  mode_t mode = 0;
  struct stat earlier {};
  if (::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) {
    mode = earlier.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const QuietWhileReplacing quiet;
  std::string temporary = DirectoryOf(path) + ".tollix-report-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int error = ::fchmod(fd, mode) != 0 ? errno : 0;
  if (error == 0) error = WriteBytes(fd, bytes);
  if (error == 0 && SyncFile(fd) != 0) error = errno;
  const int closed = Close(fd);
  if (error == 0) error = closed;
  if (error == 0 && RenameFile(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

}  // namespace

OutputPlace PlaceOfOutput(const std::string& name) {
  std::string current = name;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0) {
      if (errno == ENOENT) return {current, true, 0};
      return {name, false, 0};  // what cannot be looked at is tried as named, and fails there
    }
    if (!S_ISLNK(info.st_mode)) {
      if (S_ISREG(info.st_mode)) return {current, true, 0};
      return {name, false, 0};
    }
    char target[PATH_MAX];
    const ssize_t size = ::readlink(current.c_str(), target, sizeof target - 1);
    if (size < 0) return {name, false, errno};
    const std::string to(target, static_cast<size_t>(size));
    current = to.starts_with('/') ? to : DirectoryOf(current) + to;
  }
  return {name, false, ELOOP};
}

std::string PathFromHere(const std::string& name) {
  if (name.starts_with('/')) return name;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return name;
  std::string path = here;
  if (!path.ends_with('/')) path += '/';
  return path + name;
}

int WriteOutputFile(const std::string& name, std::string_view bytes) {
  const OutputPlace place = PlaceOfOutput(name);
  if (place.error != 0) return place.error;
  return place.replace ? ReplaceWhole(place.path, bytes) : WriteInPlace(name, bytes);
}

}  // namespace tollix
