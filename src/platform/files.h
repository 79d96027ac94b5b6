// The file layer of the setup and cumulative files: every operation clears the error code when
// it starts and records its own failure as one of the program's error codes (see ErrorMessage).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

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

// Every operation below finds its file through FindFileName, so a name refers to its file
// whatever the case of its letters, and opens only what can neither make it wait nor write
// somewhere no file is: a FIFO, a socket, a terminal (any device isatty is true of) or a block
// device in the file's place is refused ("Access denied") at once; a block device is not even
// opened. Devices that never block, such as /dev/full and /dev/null, are used as files. No open
// makes a terminal the program's controlling terminal (O_NOCTTY).

// The name of the file that the name refers to (FindFileName), when such a file exists in the
// current directory: hidden and read-only files count, a directory does not. info, when given,
// receives what stat says of the file.
std::optional<std::string> ExistingFile(const char* name, struct stat* info = nullptr);
inline bool FileExists(const char* name) { return ExistingFile(name).has_value(); }

// Creates the file whole or not at all: the bytes go to a new temporary file beside it, which
// is synced and then renamed to the name (through a symlink of that name, to the file it
// names). Any failure removes the temporary file and leaves the name as it was; the error is
// the failing write's, sync's or close's own ("Disk is full" for a short write), or "Bad file
// number" when the file could not be made or put in place, as a write after a failed create.
// While the temporary file exists, UndoUnfinishedWrites removes it.
void CreateWholeFile(const char* name, const void* bytes, uint32_t size, FileError& error);

// Replaces the file whole, as DosFile's Create, Write and Close would write it, with the same
// error codes, but never half: first the file is opened for writing without emptying it, which
// refuses what a create would refuse ("Read-only conflict", "Access denied"). An ordinary file
// (or none, or a symlink to one) is then replaced as CreateWholeFile makes one, beside the file
// a symlink names, under the name found whatever its case, with the earlier file's permission
// bits; a failure keeps the earlier file as it was, the error the write's, sync's, close's or
// rename's own. Anything else that can be opened (/dev/null, /dev/full), or a file beside which
// no temporary file can be made, is written in place as by Create and Write. No bytes: the file
// is left empty and the write refused ("Buffer too small"). Temporary files beside it that a
// kill left are removed first (see RemoveLeftoverTemporaries).
void ReplaceWholeFile(const char* name, const void* bytes, uint32_t size, FileError& error);

// Appends the bytes to the file, creating it when it is missing (see OpenToAppend), whole or
// not at all: on an ordinary file, under its exclusive lock, they are written and synced, and
// on any failure the file is cut back to its length before them; a signal that ends the program
// meanwhile cuts it back too (UndoUnfinishedWrites). A device takes what it takes. False when
// the bytes were not delivered; the lock is waited for two seconds at most (a file system that
// has no locks appends without one).
bool AppendWhole(const char* name, const void* bytes, size_t size);

// The temporary file of CreateWholeFile: "TLXnnnnn.TMP", nnnnn the creator's process id in
// five base-32 digits (0-9, A-V); and the process id back from such a name.
std::string TemporaryFileName(long processId);
std::optional<long> CreatorOfTemporary(std::string_view name);
// Removes the temporary files that CreateWholeFile(name) would make beside its file and that
// no running process can own: their creator's process id is gone (a kill no handler can catch
// left them there).
void RemoveLeftoverTemporaries(const char* name);
// For the handlers of the signals that end the program (async-signal-safe): removes the
// temporary file of a CreateWholeFile or ReplaceWholeFile under way, and cuts the file of an
// AppendWhole under way back to its length before it.
void UndoUnfinishedWrites();

// Opens an ordinary file for reading: its descriptor, or -1 when it cannot be opened or is
// anything else (a FIFO would wait for a writer, a device such as /dev/zero never end, a
// terminal wait for the keyboard). seen, when given, is what stat said of the name just before
// (ExistingFile's info), which spares asking again whether it is an ordinary file before the
// open; what the open itself gives is checked all the same.
int OpenOrdinaryFile(const char* name, const struct stat* seen = nullptr);

// Opens the file for appending, creating it when it is missing: its descriptor, or -1 when it
// cannot be opened or is of a kind refused above. For files outside the error-code convention.
int OpenToAppend(const char* name);

// Test hooks: the next step of that kind, of whatever file, fails as the system would fail it
// (a write stores half the bytes, a sync or a rename fails with EIO); None clears them and the
// step faults of platform/io.h.
enum class FileFault { None, ShortWrite, FailedSync, FailedRename };
void InjectFileFault(FileFault fault);
// Test hook: the next whole write raises the signal once it is done; in a CreateWholeFile, once
// its temporary file holds the bytes, before it is synced and renamed: a signal in the middle of
// the creation. 0 for none.
void InjectSignalDuringCreate(int signalNumber);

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
