// The system calls of the file layer, each made again when a signal interrupts it (a close that
// a signal interrupts is done), with whole reads and writes. Async-signal-safe: no call allocates.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace tollix {

struct IoResult {
  size_t done = 0;  // bytes read or written
  int error = 0;    // errno of the call that failed, 0 when none did
};

// Writes until every byte is stored, a write stores nothing, or a write fails.
IoResult WriteAll(int fd, const void* bytes, size_t size);
// Reads until size bytes are in, the file ends, or a read fails.
IoResult ReadAll(int fd, void* into, size_t size);

// As open, fsync, rename, ftruncate and flock, each taken up again after EINTR: the result of
// the call, -1 with errno on a failure.
int OpenFile(const char* path, int flags, mode_t mode = 0);
int SyncFile(int fd);
int RenameFile(const char* from, const char* to);
int CutFile(int fd, off_t length);
int LockFile(int fd, int operation);
// As close; EINTR counts as done, for the descriptor is gone either way.
int CloseFile(int fd);

// The steps of the calls above, for the test hooks. Write is one whole WriteAll.
enum class FileStep { Open, Write, Sync, Rename, Cut, Lock, Close };
inline constexpr int kFileSteps = 7;

// Test hooks, each for the nth call of the step from now (1: the next one), of whatever file:
// it fails with the error number as the system would fail it, and so do the calls after it up
// to `times` in all (EINTR: it is interrupted and made again; a close is made all the same);
// or, once it is made, it raises the signal. One hook a step: a later one replaces it.
void InjectStepError(FileStep step, int errorNumber, int nth = 1, int times = 1);
void InjectStepSignal(FileStep step, int signalNumber, int nth = 1);
// True while a hook waits for its call: a test sees that the step it meant was reached.
bool StepFaultsLeft();
void ClearStepFaults();

}  // namespace tollix
