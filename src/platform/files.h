// The file layer of the setup and cumulative files: every operation clears the error code when
// it starts and records its own failure as one of the program's error codes (see ErrorMessage).
#pragma once

#include <cstdint>
#include <string>

namespace tollix {

// 0 when the last file operation succeeded, else one of the program's error codes.
using FileError = uint16_t;

namespace file_error {
inline constexpr FileError kNone = 0;
inline constexpr FileError kDeviceFault = 25;
inline constexpr FileError kBadFileNumber = 52;
inline constexpr FileError kFileNotFound = 53;
inline constexpr FileError kDeviceIoError = 57;
inline constexpr FileError kFileAlreadyExists = 58;
inline constexpr FileError kDiskFull = 61;
inline constexpr FileError kInputPastEnd = 62;
inline constexpr FileError kBadFilename = 64;
inline constexpr FileError kDirectoryFull = 67;
inline constexpr FileError kDeviceUnavailable = 68;
inline constexpr FileError kWriteProtect = 70;
inline constexpr FileError kAccessDenied = 75;
inline constexpr FileError kPathNotFound = 76;
inline constexpr FileError kTooManyHandles = 78;
inline constexpr FileError kInvalidParameter = 82;
inline constexpr FileError kBufferTooSmall = 83;
inline constexpr FileError kLockingConflict = 85;
inline constexpr FileError kSharingConflict = 86;
inline constexpr FileError kReadOnlyConflict = 87;
inline constexpr FileError kUndefined = 127;
}  // namespace file_error

// The error code for a system error number (errno), by the program's table of conditions.
FileError FileErrorFromErrno(int errorNumber);

// True when a file of that name exists in the current directory: hidden and read-only files
// count, a directory does not.
bool FileExists(const char* name);

// One open file. An operation on a file whose open failed fails with "Bad file number".
// A failure recorded by a read or write stays pending until the file is closed, so the check
// after the close still sees it; a failing close records its own failure.
class DosFile {
 public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  // Opens for reading and writing without shortening the file.
  void OpenReadWrite(const char* name, FileError& error);
  // Opens for reading only.
  void OpenRead(const char* name, FileError& error);
  // Creates the file as an empty ordinary file, or empties an existing one, open for writing.
  void Create(const char* name, FileError& error);
  // Reads up to size bytes at the current position; fewer than asked is "Input past end".
  uint32_t Read(void* buffer, uint32_t size, FileError& error);
  // Writes size bytes at the current position; fewer stored is "Disk is full".
  void Write(const void* buffer, uint32_t size, FileError& error);
  void Close(FileError& error);

  bool IsOpen() const { return fd_ >= 0; }
  // Test hook: makes the next write store only this many bytes, as a full disk does.
  void LimitNextWrite(uint32_t bytes) { writeLimit_ = bytes; }

 private:
  // Clears the error, closes what was open, checks the name; false when the name is bad.
  bool Begin(const char* name, FileError& error);

  int fd_ = -1;
  FileError pending_ = file_error::kNone;
  int64_t writeLimit_ = -1;
};

}  // namespace tollix
