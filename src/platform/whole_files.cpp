// Files written whole or not at all: a new file made beside its name and renamed into place, an
// append cut back when it fails, and what the signal handlers undo of either.
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/io.h"
#include "platform/names.h"
#include "platform/opening.h"

namespace tollix {

namespace {

constexpr char kBase32[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
constexpr std::string_view kTemporaryStart = "TLX";
constexpr std::string_view kTemporaryEnd = ".TMP";
constexpr size_t kCreatorDigits = 5;  // 25 bits: more than any process id of the system

// A printout waits this long at most for another one to finish appending to the same file.
constexpr int kLockTries = 200;
constexpr long kLockPauseNs = 10'000'000;

// ---- What the handlers of the signals that end the program undo ----

// The temporary file of a file being put in place: the path is written first and only then
// marked pending, so a handler finds either no path or a whole one.
char gPendingTemporary[4096];
volatile sig_atomic_t gTemporaryPending = 0;

// The file being appended to and its length before the append, the length written first.
volatile sig_atomic_t gAppendFd = -1;
off_t gAppendLength = 0;

void NoteTemporary(const std::string& path) {
  gTemporaryPending = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (path.size() >= sizeof gPendingTemporary) return;
  std::memcpy(gPendingTemporary, path.c_str(), path.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gTemporaryPending = 1;
}

void ForgetTemporary() { gTemporaryPending = 0; }

void NoteAppend(int fd, off_t length) {
  gAppendFd = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gAppendLength = length;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gAppendFd = fd;
}

void ForgetAppend() { gAppendFd = -1; }

// ---- Temporary files ----

// The temporary files in the directory (of the form "TLXnnnnn.TMP") whose creator is no running
// process: a kill that no handler could catch left them. Another process putting a file in
// place at the same time keeps its own.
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

// Where putting the bytes in place stopped, and the system's reason (0 for a write that stored
// less than asked without one).
enum class Failed { Nothing, Making, Mode, Writing, Syncing, Closing, Renaming };
struct Placing {
  Failed failed = Failed::Nothing;
  int reason = 0;
};

// Writes the bytes to a new temporary file in the target's directory, with the permission bits
// `mode` when given, syncs and closes it and renames it over the target, then syncs the
// directory. On any failure the temporary file is removed and the target is as it was. While
// the temporary file exists, the signal handlers remove it.
Placing PutInPlace(const std::string& target, const void* bytes, uint32_t size, const mode_t* mode) {
  const std::string directory = DirectoryOf(target);
  // The name carries this process's id: a second try finds only a leftover of a process before
  // this one that had the same id, which is removed.
  const std::string temporary = directory + TemporaryFileName(static_cast<long>(::getpid()));
  NoteTemporary(temporary);
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = OpenFile(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0 && (errno != EEXIST || ::unlink(temporary.c_str()) != 0)) break;
  }
  if (fd < 0) {
    const int reason = errno;
    ForgetTemporary();
    return {Failed::Making, reason};
  }
  const auto fail = [&](Failed failed, int reason) {
    if (fd >= 0) CloseFile(fd);
    ::unlink(temporary.c_str());
    ForgetTemporary();
    return Placing{failed, reason};
  };
  if (mode != nullptr && ::fchmod(fd, *mode) != 0) return fail(Failed::Mode, errno);
  const uint32_t wanted = TakeShortWrite() ? size / 2 : size;
  const IoResult written = WriteAll(fd, bytes, wanted);
  if (written.error != 0 || written.done < size) return fail(Failed::Writing, written.error);
  if (SyncFile(fd) != 0) return fail(Failed::Syncing, errno);
  const int closed = CloseFile(fd);
  fd = -1;
  if (closed != 0) return fail(Failed::Closing, errno);
  if (RenameFile(temporary.c_str(), target.c_str()) != 0) return fail(Failed::Renaming, errno);
  ForgetTemporary();
  // The new name itself lives in the directory: sync that too, so a power cut keeps it.
  const int directoryFd =
      OpenFile(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (directoryFd >= 0) {
    SyncFile(directoryFd);
    CloseFile(directoryFd);
  }
  return {};
}

// The error code of a failed write, sync, close or rename: the system's reason, "Disk is full"
// for a write that stored less without one.
FileError CodeOf(const Placing& placing) {
  if (placing.failed == Failed::Writing && placing.reason == 0) return file_error::kDiskFull;
  return FileErrorFromErrno(placing.reason);
}

// Takes the file's exclusive lock, waiting a little while another holder finishes. Where the
// file system has no locks at all, no other printout can be kept out, and the append goes on.
bool LockExclusively(int fd) {
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    if (LockFile(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
    if (errno != EWOULDBLOCK) return false;
    const timespec pause{0, kLockPauseNs};
    ::nanosleep(&pause, nullptr);
  }
  return false;
}

}  // namespace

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

void UndoUnfinishedWrites() {
  if (gTemporaryPending) ::unlink(gPendingTemporary);
  const int fd = gAppendFd;
  if (fd >= 0) {
    while (::ftruncate(fd, gAppendLength) != 0 && errno == EINTR) {
    }
  }
}

void CreateWholeFile(const char* name, const void* bytes, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (NameIsBad(name)) {
    error = file_error::kBadFilename;
    return;
  }
  const Placing placing = PutInPlace(FileBehindLinks(FindFileName(name)), bytes, size, nullptr);
  switch (placing.failed) {
    case Failed::Nothing: return;
    // As a write after a failed create: the file could not be made, or not put in place.
    case Failed::Making:
    case Failed::Renaming: error = file_error::kBadFileNumber; return;
    default: error = CodeOf(placing); return;
  }
}

void ReplaceWholeFile(const char* name, const void* bytes, uint32_t size, FileError& error) {
  error = file_error::kNone;
  if (NameIsBad(name)) {
    error = file_error::kBadFilename;
    return;
  }
  const std::string found = FindFileName(name);
  // First, as ever, an open for writing that keeps the file: what could not be written is
  // refused for the same reason as always.
  const Opened existing = OpenWithoutWaiting(found, O_WRONLY, 0);
  if (existing.fd < 0 && (existing.refused || existing.reason != ENOENT)) {
    error = RefusedWriteCode(found, existing);
    return;
  }
  struct stat info {};
  const bool exists = existing.fd >= 0;
  const bool ordinary = !exists || (::fstat(existing.fd, &info) == 0 && S_ISREG(info.st_mode));
  if (exists) CloseFile(existing.fd);
  if (ordinary) {
    const std::string target = FileBehindLinks(found);
    RemoveLeftoversIn(DirectoryOf(target));
    const mode_t mode = info.st_mode & 07777;
    const Placing placing = PutInPlace(target, bytes, size, exists ? &mode : nullptr);
    if (placing.failed == Failed::Nothing) {
      // As a write of no bytes: the file is there, empty, and the write refused.
      if (size == 0) error = file_error::kBufferTooSmall;
      return;
    }
    if (placing.failed != Failed::Making) {
      error = CodeOf(placing);
      return;
    }
  }
  // A device that never blocks (/dev/null, /dev/full), or a file beside which no new one can be
  // made: written in place.
  DosFile file;
  file.Create(name, error);
  if (error != file_error::kNone) return;
  file.Write(bytes, size, error);
  file.Close(error);
}

bool AppendWhole(const char* name, const void* bytes, size_t size) {
  const int fd = OpenToAppend(name);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // A device: what it took cannot be taken back.
    bool delivered = WriteAll(fd, bytes, size).done == size;
    if (CloseFile(fd) != 0) delivered = false;
    return delivered;
  }
  // Under the lock no other printout appends, so the length now is the length to go back to.
  if (!LockExclusively(fd)) {
    CloseFile(fd);
    return false;
  }
  const off_t before = ::lseek(fd, 0, SEEK_END);
  if (before < 0) {
    CloseFile(fd);
    return false;
  }
  NoteAppend(fd, before);
  const bool whole = WriteAll(fd, bytes, size).done == size && SyncFile(fd) == 0;
  if (!whole) CutFile(fd, before);
  ForgetAppend();
  // Synced, the bytes are in the file: a failing close changes nothing of that. The close
  // gives the lock back.
  CloseFile(fd);
  return whole;
}

}  // namespace tollix
