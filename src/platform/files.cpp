// The file layer over POSIX files, with the program's error codes.
#include "platform/files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io.h"
#include "platform/names.h"

namespace tollix {

namespace {

struct ErrnoCode {
  int errorNumber;
  FileError code;
};

// How the system's error numbers map onto the program's conditions.
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, file_error::kFileNotFound},
    {ENOTDIR, file_error::kPathNotFound},
    {EMFILE, file_error::kTooManyHandles},
    {ENFILE, file_error::kTooManyHandles},
    {EACCES, file_error::kAccessDenied},
    {EPERM, file_error::kAccessDenied},
    {EISDIR, file_error::kAccessDenied},  // a directory where a file is expected
    {EBADF, file_error::kBadFileNumber},
    {ENAMETOOLONG, file_error::kBadFilename},
    {ENOSPC, file_error::kDiskFull},
    {EDQUOT, file_error::kDiskFull},
    {EFBIG, file_error::kDiskFull},
    {EROFS, file_error::kWriteProtect},
    {ENXIO, file_error::kDeviceUnavailable},
    {ENODEV, file_error::kDeviceUnavailable},
    {EIO, file_error::kDeviceIoError},
    {ETXTBSY, file_error::kSharingConflict},
    {EBUSY, file_error::kSharingConflict},
    {EAGAIN, file_error::kLockingConflict},
    {EEXIST, file_error::kFileAlreadyExists},
    {EINVAL, file_error::kInvalidParameter},
};

bool NameIsBad(const char* name) {
  const size_t length = std::strlen(name);
  return length == 0 || length > 64;
}

FileFault gInjectedFault = FileFault::None;
int gSignalDuringCreate = 0;

bool TakeFault(FileFault fault) {
  if (gInjectedFault != fault) return false;
  gInjectedFault = FileFault::None;
  return true;
}

// What the program never opens as one of its files: a pipe or a socket would make it wait for
// whoever is at the other end, a terminal would take the file's bytes from the keyboard and show
// the ones written, and a block device is a disk, which QUIT or a printout must never write.
bool IsRefusedKind(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISBLK(mode); }

struct Opened {
  int fd = -1;
  int reason = 0;        // errno of a failed open
  bool refused = false;  // the name is of a kind the program does not open
};

// Looks at what has the name before opening it, so that a block device is never opened at all,
// and at what was opened, in case the name changed in between. Opens without waiting for the
// other end of a FIFO and without making a terminal the program's controlling one; only files
// and devices that are no terminal are kept, in blocking mode again.
Opened OpenWithoutWaiting(const std::string& name, int flags, mode_t mode) {
  Opened opened;
  struct stat info;
  if (::stat(name.c_str(), &info) == 0 && IsRefusedKind(info.st_mode)) {
    opened.refused = true;
    return opened;
  }
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) {
    opened.reason = errno;
    return opened;
  }
  if ((::fstat(fd, &info) == 0 && IsRefusedKind(info.st_mode)) || ::isatty(fd)) {
    ::close(fd);
    opened.refused = true;
    return opened;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  opened.fd = fd;
  return opened;
}

// The directory part of a path, with its slash; empty for a name in the current directory.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path a symlink of that name leads to, link by link, so that a file created in its place
// is the file the link names; the path itself when it is no symlink.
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

constexpr char kBase32[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr std::string_view kTemporaryStart = "TLX";
constexpr std::string_view kTemporaryEnd = ".TMP";
constexpr size_t kCreatorDigits = 5;  // 25 bits: more than any process id of the system

// The temporary file of a setup file being created, for the handlers of the signals that end the
// program: the path is written first and only then marked pending, so a handler finds either no
// path or a whole one.
char gPendingTemporary[4096];
volatile sig_atomic_t gTemporaryPending = 0;

void NoteTemporary(const std::string& path) {
  gTemporaryPending = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof gPendingTemporary) return;
  std::memcpy(gPendingTemporary, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTemporaryPending = 1;
}

void ForgetTemporary() { gTemporaryPending = 0; }

// The temporary files in the directory (of the form "TLXnnnnn.TMP") whose creator is no running
// process: a kill that no handler could catch left them. Another process creating its setup file
// at the same time keeps its own.
void RemoveLeftoversIn(const std::string& directory) {
  DIR* entries = ::opendir(directory.empty() ? "." : directory.c_str());
  if (entries == nullptr) return;
  const long own = static_cast<long>(::getpid());
  while (const dirent* entry = ::readdir(entries)) {
    const std::optional<long> creator = CreatorOfTemporary(entry->d_name);
    if (!creator) continue;
    // The own process id on a leftover was a process before this one that had the same id.
    const bool gone = *creator == own || (::kill(static_cast<pid_t>(*creator), 0) != 0 && errno == ESRCH);
    if (gone) ::unlink((directory + entry->d_name).c_str());
  }
  ::closedir(entries);
}

}  // namespace

FileError FileErrorFromErrno(int errorNumber) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.errorNumber == errorNumber) return entry.code;
  }
  return file_error::kUndefined;
}

std::string TemporaryFileName(long processId) {
  std::string name(kTemporaryStart);
  auto value = static_cast<unsigned long>(processId);
  std::string digits(kCreatorDigits, '0');
  for (size_t i = kCreatorDigits; i-- > 0; value >>= 5) digits[i] = kBase32[value & 31u];
  return name + digits + std::string(kTemporaryEnd);
}

std::optional<long> CreatorOfTemporary(std::string_view name) {
  if (name.size() != kTemporaryStart.size() + kCreatorDigits + kTemporaryEnd.size() ||
      name.substr(0, kTemporaryStart.size()) != kTemporaryStart || !name.ends_with(kTemporaryEnd)) {
    return std::nullopt;
  }
  long creator = 0;
  for (const char digit : name.substr(kTemporaryStart.size(), kCreatorDigits)) {
    const char* at = std::strchr(kBase32, digit);
    if (digit == '\0' || at == nullptr) return std::nullopt;
    creator = creator * 32 + (at - kBase32);
  }
  return creator > 0 ? std::optional<long>(creator) : std::nullopt;
}

void RemoveLeftoverTemporaries(const char* name) {
  if (NameIsBad(name)) return;
  RemoveLeftoversIn(DirectoryOf(FileBehindLinks(FindFileName(name))));
}

void RemovePendingTemporary() {
  if (gTemporaryPending) ::unlink(gPendingTemporary);
}

std::optional<std::string> ExistingFile(const char* name, struct stat* info) {
  struct stat own;
  if (info == nullptr) info = &own;
  // A file of the exact name is the one FindFileName finds; only a name that is not there (or a
  // link that leads nowhere) needs its search.
  std::string found;
  if (name[0] != '\0' && ::stat(name, info) == 0) {
    found = name;
  } else {
    found = FindFileName(name);
    if (::stat(found.c_str(), info) != 0) return std::nullopt;
  }
  if (S_ISDIR(info->st_mode)) return std::nullopt;
  return found;
}

int OpenOrdinaryFile(const char* name, const struct stat* seen) {
  struct stat info;
  if (seen == nullptr) {
    if (::stat(name, &info) != 0) return -1;
    seen = &info;
  }
  if (!S_ISREG(seen->st_mode)) return -1;
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int OpenToAppend(const char* name) {
  if (NameIsBad(name)) return -1;
  return OpenWithoutWaiting(FindFileName(name), O_WRONLY | O_CREAT | O_APPEND, 0644).fd;
}

void InjectFileFault(FileFault fault) { gInjectedFault = fault; }

void InjectSignalDuringCreate(int signalNumber) { gSignalDuringCreate = signalNumber; }

void CreateWholeFile(const char* name, const void* bytes, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (NameIsBad(name)) {
    error = file_error::kBadFilename;
    return;
  }
  const std::string target = FileBehindLinks(FindFileName(name));
  const std::string directory = DirectoryOf(target);
  // The name carries this process's id: a second try finds only a leftover of a process before
  // this one that had the same id, which is removed.
  const std::string temporary = directory + TemporaryFileName(static_cast<long>(::getpid()));
  NoteTemporary(temporary);
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0 && (errno != EEXIST || ::unlink(temporary.c_str()) != 0)) break;
  }
  if (fd < 0) {
    ForgetTemporary();
    error = file_error::kBadFileNumber;
    return;
  }
  const auto fail = [&](FileError code) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    ForgetTemporary();
    error = code;
  };
  const uint32_t wanted = TakeFault(FileFault::ShortWrite) ? size / 2 : size;
  const IoResult written = WriteAll(fd, bytes, wanted);
  if (written.error != 0) return fail(FileErrorFromErrno(written.error));
  if (written.done < size) return fail(file_error::kDiskFull);
  if (gSignalDuringCreate != 0) std::raise(std::exchange(gSignalDuringCreate, 0));
  if (TakeFault(FileFault::FailedSync)) return fail(FileErrorFromErrno(EIO));
  if (::fsync(fd) != 0) return fail(FileErrorFromErrno(errno));
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(FileErrorFromErrno(errno));
  if (TakeFault(FileFault::FailedRename) || ::rename(temporary.c_str(), target.c_str()) != 0) {
    return fail(file_error::kBadFileNumber);
  }
  ForgetTemporary();
  // The new name itself lives in the directory: sync that too, so a power cut keeps it.
  const int directoryFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (directoryFd >= 0) {
    ::fsync(directoryFd);
    ::close(directoryFd);
  }
}

DosFile::~DosFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool DosFile::Begin(const char* name, FileError& error) {
  error = file_error::kNone;
  pending_ = file_error::kNone;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!NameIsBad(name)) return true;
  error = file_error::kBadFilename;
  return false;
}

void DosFile::OpenReadWrite(const char* name, FileError& error) {
  if (!Begin(name, error)) return;
  const Opened opened = OpenWithoutWaiting(FindFileName(name), O_RDWR, 0);
  fd_ = opened.fd;
  if (fd_ < 0) error = opened.refused ? file_error::kAccessDenied : FileErrorFromErrno(opened.reason);
}

void DosFile::OpenRead(const char* name, FileError& error) {
  if (!Begin(name, error)) return;
  const Opened opened = OpenWithoutWaiting(FindFileName(name), O_RDONLY, 0);
  fd_ = opened.fd;
  if (fd_ < 0) {
    error = opened.refused ? file_error::kAccessDenied : FileErrorFromErrno(opened.reason);
    return;
  }
  struct stat info;
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    error = file_error::kAccessDenied;
  }
}

void DosFile::Create(const char* name, FileError& error) {
  if (!Begin(name, error)) return;
  const std::string found = FindFileName(name);
  const Opened opened = OpenWithoutWaiting(found, O_RDWR | O_CREAT | O_TRUNC, 0644);
  fd_ = opened.fd;
  if (fd_ >= 0) return;
  if (opened.refused) {
    error = file_error::kAccessDenied;
    return;
  }
  const int reason = opened.reason;
  if (reason == EACCES || reason == EPERM || reason == EISDIR) {
    // Access denied: say why, by what already has the name.
    struct stat info;
    if (::lstat(found.c_str(), &info) != 0) {
      error = file_error::kDirectoryFull;
    } else if (S_ISREG(info.st_mode) && (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      error = file_error::kReadOnlyConflict;
    } else {
      error = file_error::kAccessDenied;
    }
    return;
  }
  error = FileErrorFromErrno(reason);
}

uint32_t DosFile::Read(void* buffer, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (fd_ < 0) {
    error = file_error::kBadFileNumber;
    return 0;
  }
  if (size == 0) {
    error = pending_ = file_error::kBufferTooSmall;
    return 0;
  }
  const IoResult read = ReadAll(fd_, buffer, size);
  const auto done = static_cast<uint32_t>(read.done);
  if (read.error != 0) {
    error = pending_ = FileErrorFromErrno(read.error);
  } else if (done < size) {
    error = pending_ = file_error::kInputPastEnd;
  }
  return done;
}

void DosFile::Write(const void* buffer, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (fd_ < 0) {
    error = file_error::kBadFileNumber;
    return;
  }
  if (size == 0) {
    error = pending_ = file_error::kBufferTooSmall;
    return;
  }
  uint32_t wanted = size;
  if (writeLimit_ >= 0 && static_cast<uint32_t>(writeLimit_) < size) wanted = static_cast<uint32_t>(writeLimit_);
  writeLimit_ = -1;
  if (TakeFault(FileFault::ShortWrite)) wanted = size / 2;
  const IoResult written = WriteAll(fd_, buffer, wanted);
  if (written.error != 0) {
    error = pending_ = FileErrorFromErrno(written.error);
  } else if (written.done < size) {
    error = pending_ = file_error::kDiskFull;
  }
}

void DosFile::Close(FileError& error) {
  error = pending_;
  pending_ = file_error::kNone;
  if (fd_ < 0) {
    error = file_error::kBadFileNumber;
    return;
  }
  const int result = ::close(fd_);
  fd_ = -1;
  if (result != 0 && errno != EINTR) error = FileErrorFromErrno(errno);
}

}  // namespace tollix
