// The file layer over POSIX files, with the program's error codes.
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io.h"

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

}  // namespace

FileError FileErrorFromErrno(int errorNumber) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.errorNumber == errorNumber) return entry.code;
  }
  return file_error::kUndefined;
}

bool FileExists(const char* name) {
  struct stat info;
  return ::stat(name, &info) == 0 && !S_ISDIR(info.st_mode);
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
  fd_ = ::open(name, O_RDWR | O_CLOEXEC);
  if (fd_ < 0) error = FileErrorFromErrno(errno);
}

void DosFile::OpenRead(const char* name, FileError& error) {
  if (!Begin(name, error)) return;
  fd_ = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error = FileErrorFromErrno(errno);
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
  fd_ = ::open(name, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ >= 0) return;
  const int reason = errno;
  if (reason == EACCES || reason == EPERM || reason == EISDIR) {
    // Access denied: say why, by what already has the name.
    struct stat info;
    if (::lstat(name, &info) != 0) {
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
