// The file layer over POSIX files, with the program's error codes: open files and their errors.
#include "platform/files.h"

#include <cerrno>
#include <string>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/io.h"
#include "platform/names.h"
#include "platform/opening.h"

namespace tollix {

namespace {

// One row of the table below; FileErrorFromErrno searches it from the top and takes the first row
// whose number matches.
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

// Set by InjectFileFault and used up by the next TakeShortWrite, so one request shortens one
// write.
bool gShortWrite = false;

}  // namespace

// Reads and clears the flag in one step; a caller that takes it must act on it, since a second
// call returns false.
bool TakeShortWrite() { return std::exchange(gShortWrite, false); }

// A number missing from the table, 0 included, gives kUndefined (127), so call this only after a
// failure.
FileError FileErrorFromErrno(int errorNumber) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.errorNumber == errorNumber) return entry.code;
  }
  return file_error::kUndefined;
}

// A caller's info may be overwritten even when the result is nullopt, as it is for a directory.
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
    // stat follows links, so a link that leads nowhere counts as no file, although FindFileName
    // accepts it by lstat.
    if (::stat(found.c_str(), info) != 0) return std::nullopt;
  }
  if (S_ISDIR(info->st_mode)) return std::nullopt;
  return found;
}

// Checks the kind twice: before the open, so that a FIFO or device is not opened at all, and again
// on the descriptor, because the name may refer to something else by then. The name is used as
// given, without a case-blind search.
int OpenOrdinaryFile(const char* name, const struct stat* seen) {
  struct stat info;
  if (seen == nullptr) {
    if (::stat(name, &info) != 0) return -1;
    seen = &info;
  }
  if (!S_ISREG(seen->st_mode)) return -1;
  // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place since the stat.
  const int fd = OpenFile(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    CloseFile(fd);
    return -1;
  }
  return fd;
}

int OpenToAppend(const char* name) {
  if (NameIsBad(name)) return -1;
  return OpenWithoutWaiting(FindFileName(name), O_WRONLY | O_CREAT | O_APPEND, 0644).fd;
}

void InjectFileFault(FileFault fault) {
  switch (fault) {
    case FileFault::None:
      gShortWrite = false;
      // This also drops a signal set by InjectSignalDuringCreate, as both use the step hooks of
      // io.h.
      ClearStepFaults();
      break;
    case FileFault::ShortWrite: gShortWrite = true; break;
    case FileFault::FailedSync: InjectStepError(FileStep::Sync, EIO); break;
    case FileFault::FailedRename: InjectStepError(FileStep::Rename, EIO); break;
  }
}

void InjectSignalDuringCreate(int signalNumber) {
  if (signalNumber != 0) InjectStepSignal(FileStep::Write, signalNumber);
}

DosFile::~DosFile() {
  if (fd_ >= 0) CloseFile(fd_);
}

// Each open starts here, so a DosFile can be reused without Close; the earlier file's pending
// error and any error from closing it are then lost. The earlier file is closed even when the new
// name is bad.
bool DosFile::Begin(const char* name, FileError& error) {
  error = file_error::kNone;
  pending_ = file_error::kNone;
  if (fd_ >= 0) CloseFile(fd_);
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
  // A directory can be opened read-only without an error, so it has to be recognised afterwards;
  // OpenReadWrite needs no such check, since the system refuses it with EISDIR.
  struct stat info;
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    CloseFile(fd_);
    fd_ = -1;
    error = file_error::kAccessDenied;
  }
}

void DosFile::Create(const char* name, FileError& error) {
  if (!Begin(name, error)) return;
  const std::string found = FindFileName(name);
  const Opened opened = OpenWithoutWaiting(found, O_RDWR | O_CREAT | O_TRUNC, 0644);
  fd_ = opened.fd;
  if (fd_ < 0) error = RefusedWriteCode(found, opened);
}

uint32_t DosFile::Read(void* buffer, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (fd_ < 0) {
    error = file_error::kBadFileNumber;
    return 0;
  }
  // Without this check an empty request would pass as a success, because 0 bytes done is not fewer
  // than 0 asked.
  if (size == 0) {
    error = pending_ = file_error::kBufferTooSmall;
    return 0;
  }
  const IoResult read = ReadAll(fd_, buffer, size);
  const auto done = static_cast<uint32_t>(read.done);
  if (read.error != 0) {
    error = pending_ = FileErrorFromErrno(read.error);
  } else if (done < size) {
    // With 10 bytes left, a request for 26 returns 10 and sets error 62; the 10 bytes are in the
    // buffer.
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
  // The limit serves one write, even one it did not shorten; -1 means none, so a limit of 0 can
  // still store nothing.
  writeLimit_ = -1;
  // The injected short write overrides the limit: of 26 bytes 13 are stored, and 13 < 26 gives
  // kDiskFull below.
  if (TakeShortWrite()) wanted = size / 2;
  const IoResult written = WriteAll(fd_, buffer, wanted);
  if (written.error != 0) {
    error = pending_ = FileErrorFromErrno(written.error);
  } else if (written.done < size) {
    error = pending_ = file_error::kDiskFull;
  }
}

void DosFile::Close(FileError& error) {
  // Reports the latest failed read or write even if later ones succeeded; a failing close replaces
  // it.
  error = pending_;
  pending_ = file_error::kNone;
  if (fd_ < 0) {
    error = file_error::kBadFileNumber;
    return;
  }
  const int result = CloseFile(fd_);
  // Cleared even when the close failed, so the destructor cannot close a descriptor number that
  // may since belong to another file.
  fd_ = -1;
  if (result != 0) error = FileErrorFromErrno(errno);
}

}  // namespace tollix
