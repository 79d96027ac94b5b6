// The file layer over POSIX files, with the program's error codes.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <string>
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

bool TakeFault(FileFault fault) {
  if (gInjectedFault != fault) return false;
  gInjectedFault = FileFault::None;
  return true;
}

// A pipe or a socket would make the program wait for whoever is at its other end.
bool WouldWait(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode); }

struct Opened {
  int fd = -1;
  int reason = 0;          // errno of a failed open
  bool wouldWait = false;  // a FIFO or a socket has the name
};

// Opens without waiting for the other end of a FIFO, then looks at what was opened: only files
// and devices are kept, in blocking mode again.
Opened OpenWithoutWaiting(const std::string& name, int flags, mode_t mode) {
  Opened opened;
  struct stat info;
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    opened.reason = errno;
    opened.wouldWait = ::stat(name.c_str(), &info) == 0 && WouldWait(info.st_mode);
    return opened;
  }
  if (::fstat(fd, &info) == 0 && WouldWait(info.st_mode)) {
    ::close(fd);
    opened.wouldWait = true;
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

// "TLXnnnnn.TMP", distinct for each process and attempt.
std::string TemporaryName(unsigned attempt) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  unsigned value = (static_cast<unsigned>(::getpid()) * 31u + attempt) & 0xFFFFFu;
  std::string name = "TLX00000.TMP";
  for (size_t i = 7; i >= 3; --i, value >>= 4) name[i] = kHex[value & 15u];
  return name;
}

}  // namespace

FileError FileErrorFromErrno(int errorNumber) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.errorNumber == errorNumber) return entry.code;
  }
  return file_error::kUndefined;
}

std::optional<std::string> ExistingFile(const char* name, struct stat* info) {
  std::string found = FindFileName(name);
  struct stat own;
  if (info == nullptr) info = &own;
  if (::stat(found.c_str(), info) != 0 || S_ISDIR(info->st_mode)) return std::nullopt;
  return found;
}

int OpenOrdinaryFile(const char* name) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info;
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

void CreateWholeFile(const char* name, const void* bytes, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (NameIsBad(name)) {
    error = file_error::kBadFilename;
    return;
  }
  const std::string target = FileBehindLinks(FindFileName(name));
  const std::string directory = DirectoryOf(target);
  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temporary = directory + TemporaryName(attempt);
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = file_error::kBadFileNumber;
    return;
  }
  const auto fail = [&](FileError code) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    error = code;
  };
  const uint32_t wanted = TakeFault(FileFault::ShortWrite) ? size / 2 : size;
  const IoResult written = WriteAll(fd, bytes, wanted);
  if (written.error != 0) return fail(FileErrorFromErrno(written.error));
  if (written.done < size) return fail(file_error::kDiskFull);
  if (TakeFault(FileFault::FailedSync)) return fail(FileErrorFromErrno(EIO));
  if (::fsync(fd) != 0) return fail(FileErrorFromErrno(errno));
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(FileErrorFromErrno(errno));
  if (TakeFault(FileFault::FailedRename) || ::rename(temporary.c_str(), target.c_str()) != 0) {
    return fail(file_error::kBadFileNumber);
  }
  // The new name itself lives in the directory: sync that too, so a power cut keeps it.
  const int directoryFd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
  if (fd_ < 0) error = opened.wouldWait ? file_error::kAccessDenied : FileErrorFromErrno(opened.reason);
}

void DosFile::OpenRead(const char* name, FileError& error) {
  if (!Begin(name, error)) return;
  const Opened opened = OpenWithoutWaiting(FindFileName(name), O_RDONLY, 0);
  fd_ = opened.fd;
  if (fd_ < 0) {
    error = opened.wouldWait ? file_error::kAccessDenied : FileErrorFromErrno(opened.reason);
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
  if (opened.wouldWait) {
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
