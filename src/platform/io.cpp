// The file layer's system calls over EINTR, and their test hooks.
#include "platform/io.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tollix {

namespace {

// What a test asked of one step: after `skip` calls, the next `times` calls fail with
// errorNumber, or the next one raises signalNumber once it is made.
struct StepFault {
  int skip = 0;
  int times = 0;
  int errorNumber = 0;
  int signalNumber = 0;
};
StepFault gFaults[kFileSteps];

StepFault& FaultOf(FileStep step) { return gFaults[static_cast<int>(step)]; }

// Counts one call of the step; true when it is one the test asked for.
bool Reached(StepFault& fault) {
  if (fault.times == 0) return false;
  if (fault.skip > 0) {
    --fault.skip;
    return false;
  }
  --fault.times;
  return true;
}

// The error number this call of the step is to fail with, 0 when it is made as asked.
int InjectedError(FileStep step) {
  StepFault& fault = FaultOf(step);
  return fault.errorNumber != 0 && Reached(fault) ? fault.errorNumber : 0;
}

void AfterStep(FileStep step) {
  StepFault& fault = FaultOf(step);
  if (fault.signalNumber != 0 && Reached(fault)) std::raise(fault.signalNumber);
}

// Makes the call until no signal interrupts it; an injected error stands for the first call.
template <typename Call>
auto Again(FileStep step, Call call) {
  decltype(call()) result;
  if (const int injected = InjectedError(step)) {
    errno = injected;
    result = -1;
  } else {
    result = call();
  }
  while (result == -1 && errno == EINTR) result = call();
  const int saved = errno;
  AfterStep(step);
  errno = saved;
  return result;
}

// Calls step(done) until size bytes are through, a call moves nothing, or a call fails for
// another reason than an interrupting signal.
template <typename Step>
IoResult Whole(size_t size, int injected, Step step) {
  IoResult result;
  while (result.done < size) {
    ssize_t n;
    if (injected != 0) {
      errno = std::exchange(injected, 0);
      n = -1;
    } else {
      n = step(result.done);
    }
    if (n > 0) {
      result.done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0) result.error = errno;
      break;
    }
  }
  return result;
}

}  // namespace

IoResult WriteAll(int fd, const void* bytes, size_t size) {
  const char* from = static_cast<const char*>(bytes);
  const IoResult result =
      Whole(size, InjectedError(FileStep::Write), [&](size_t done) { return ::write(fd, from + done, size - done); });
  AfterStep(FileStep::Write);
  return result;
}

IoResult ReadAll(int fd, void* into, size_t size) {
  char* to = static_cast<char*>(into);
  return Whole(size, 0, [&](size_t done) { return ::read(fd, to + done, size - done); });
}

int OpenFile(const char* path, int flags, mode_t mode) {
  return Again(FileStep::Open, [&] { return ::open(path, flags, mode); });
}

int SyncFile(int fd) {
  return Again(FileStep::Sync, [&] { return ::fsync(fd); });
}

int RenameFile(const char* from, const char* to) {
  return Again(FileStep::Rename, [&] { return ::rename(from, to); });
}

int CutFile(int fd, off_t length) {
  return Again(FileStep::Cut, [&] { return ::ftruncate(fd, length); });
}

int LockFile(int fd, int operation) {
  return Again(FileStep::Lock, [&] { return ::flock(fd, operation); });
}

int CloseFile(int fd) {
  // Made once whatever happens: after EINTR the descriptor is already closed, and closing it
  // again could close one that another open has just been given.
  const int injected = InjectedError(FileStep::Close);
  int result = ::close(fd);
  if (injected != 0 && result == 0) {
    errno = injected;
    result = -1;
  }
  if (result == -1 && errno == EINTR) result = 0;
  const int saved = errno;
  AfterStep(FileStep::Close);
  errno = saved;
  return result;
}

void InjectStepError(FileStep step, int errorNumber, int nth, int times) {
  FaultOf(step) = StepFault{nth - 1, times, errorNumber, 0};
}

void InjectStepSignal(FileStep step, int signalNumber, int nth) {
  FaultOf(step) = StepFault{nth - 1, 1, 0, signalNumber};
}

bool StepFaultsLeft() {
  for (const StepFault& fault : gFaults) {
    if (fault.times > 0) return true;
  }
  return false;
}

void ClearStepFaults() {
  for (StepFault& fault : gFaults) fault = StepFault{};
}

}  // namespace tollix
