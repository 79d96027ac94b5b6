// The signal handlers of the real terminal, on fixed buffers filled outside the handlers.
#include "console/terminal_signals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <unistd.h>

#include "platform/files.h"

namespace tollix {

namespace {

constexpr size_t kMaxScreenBytes = 64 * 1024;  // a full screen of changing attributes needs ~40 KiB
constexpr size_t kMaxCursorBytes = 64;
constexpr size_t kMaxControlBytes = 512;
// A terminal that takes no byte for this many waits in a row is given up on.
constexpr int kIdleWaits = 10;
constexpr int kWaitMs = 100;

struct ScreenImage {
  char screen[kMaxScreenBytes];
  size_t screenSize;
  char cursor[kMaxCursorBytes];
  size_t cursorSize;
};

struct ControlBytes {
  char bytes[kMaxControlBytes];
  size_t size;
};

// Two images, so that a signal arriving while one is rebuilt still finds a whole one.
ScreenImage gImages[2];
volatile sig_atomic_t gImage = -1;  // the image the handlers write; -1 when none

int gFd = -1;
ControlBytes gLeave;
ControlBytes gEnter;
termios gShellModes;
termios gProgramModes;
bool gHaveShellModes = false;
bool gHaveProgramModes = false;

volatile sig_atomic_t gRedraw = 0;
// Set when the suspend handler took the terminal again itself, so that the SIGCONT which
// continued it does not do so a second time.
volatile sig_atomic_t gTakenAfterStop = 0;

// Copies what fits; nothing at all from an empty view, whose data may be null.
size_t CopyInto(char* to, size_t room, std::string_view bytes) {
  const size_t size = std::min(bytes.size(), room);
  if (size > 0) std::memcpy(to, bytes.data(), size);
  return size;
}

// ---- The handlers: async-signal-safe calls only, on the data above ----

// Writes what the terminal takes, waiting a little when it takes nothing, but never for long.
void WriteWithoutWaiting(const char* bytes, size_t size) {
  size_t done = 0;
  int idle = 0;
  while (done < size) {
    const ssize_t n = ::write(gFd, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      idle = 0;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && idle < kIdleWaits) {
      pollfd ready{gFd, POLLOUT, 0};
      ::poll(&ready, 1, kWaitMs);
      ++idle;
    } else {
      return;
    }
  }
}

// Output held by flow control would hold every write: it is started again, and the writes do
// not block. Returns the file flags to put back.
int StartWriting() {
  ::tcflow(gFd, TCOON);
  const int flags = ::fcntl(gFd, F_GETFL);
  if (flags >= 0) ::fcntl(gFd, F_SETFL, flags | O_NONBLOCK);
  return flags;
}

// The flags belong to the terminal's open file, which the shell shares.
void StopWriting(int flags) {
  if (flags >= 0) ::fcntl(gFd, F_SETFL, flags);
}

// Gives the terminal back as the shell had it; with `screen`, the last screen stays on it.
void LeaveTerminal(bool screen) {
  const int flags = StartWriting();
  WriteWithoutWaiting("\x18", 1);  // cancels an escape sequence the program may have been cut off in
  WriteWithoutWaiting(gLeave.bytes, gLeave.size);
  const int image = gImage;
  if (screen && image >= 0) WriteWithoutWaiting(gImages[image].screen, gImages[image].screenSize);
  StopWriting(flags);
  if (gHaveShellModes) ::tcsetattr(gFd, TCSANOW, &gShellModes);
}

// Takes the terminal again after a stop: the program's modes, keypad and screen. Not while the
// program runs in the background: its next read stops it, and the SIGCONT of `fg` comes here.
bool TakeTerminal() {
  if (::tcgetpgrp(gFd) != ::getpgrp()) return false;
  if (gHaveProgramModes) ::tcsetattr(gFd, TCSANOW, &gProgramModes);
  const int flags = StartWriting();
  WriteWithoutWaiting(gEnter.bytes, gEnter.size);
  const int image = gImage;
  if (image >= 0) {
    WriteWithoutWaiting(gImages[image].screen, gImages[image].screenSize);
    WriteWithoutWaiting(gImages[image].cursor, gImages[image].cursorSize);
  }
  StopWriting(flags);
  gRedraw = 1;
  return true;
}

extern "C" void EndAtOnce(int) {
  UndoUnfinishedWrites();  // a file being put in place or appended to is left as if never begun
  LeaveTerminal(true);
  ::_exit(0);
}

extern "C" void RestoreAndCrash(int signalNumber) {
  const int savedErrno = errno;
  UndoUnfinishedWrites();
  LeaveTerminal(true);
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
  errno = savedErrno;
}

extern "C" void Suspend(int) {
  const int savedErrno = errno;
  LeaveTerminal(false);
  // Stopped by SIGTSTP's own action, so that the shell sees its job stopped as usual.
  struct sigaction byDefault {};
  struct sigaction ours {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(SIGTSTP, &byDefault, &ours);
  sigset_t suspend;
  sigset_t before;
  sigset_t pending;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  // A SIGCONT already sent (a wrapper's shell saw its job stop before this program did) would be
  // discarded by the stop, leaving the program stopped while the shell waits for it.
  sigpending(&pending);
  if (!sigismember(&pending, SIGCONT)) {
    std::raise(SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &suspend, &before);  // stops here until continued
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  ::sigaction(SIGTSTP, &ours, nullptr);
  // Continued by `fg`, or never stopped (a process group without a shell to continue it).
  if (TakeTerminal()) gTakenAfterStop = 1;
  errno = savedErrno;
}

extern "C" void Resume(int) {
  const int savedErrno = errno;
  if (gTakenAfterStop) {
    gTakenAfterStop = 0;
  } else {
    TakeTerminal();
  }
  errno = savedErrno;
}

// ---- The actions ----

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Saved {
  int signalNumber;
  struct sigaction action;
};
Saved gSaved[std::size(kEndingSignals) + std::size(kCrashSignals) + 2];
size_t gSavedCount = 0;

// The handlers run on a stack of their own, so that a crash by a stack overflow, which leaves no
// room on the program's stack, still gives the terminal back. 64 KiB: the handlers need little,
// but a sanitizer's own handling may take more than the system's minimum.
constexpr size_t kSignalStackBytes = 64 * 1024;
alignas(16) char gSignalStack[kSignalStackBytes];
stack_t gStackBefore;
bool gStackTaken = false;

void TakeSignalStack() {
  stack_t own{};
  own.ss_sp = gSignalStack;
  own.ss_size = sizeof gSignalStack;
  own.ss_flags = 0;
  gStackTaken = ::sigaltstack(&own, &gStackBefore) == 0;
}

void GiveSignalStackBack() {
  if (!gStackTaken) return;
  gStackTaken = false;
  // A stack that was disabled before is put back disabled; its size may then be anything.
  if (gStackBefore.ss_flags & SS_DISABLE) {
    stack_t none{};
    none.ss_flags = SS_DISABLE;
    ::sigaltstack(&none, nullptr);
  } else {
    ::sigaltstack(&gStackBefore, nullptr);
  }
}

void Take(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action {};
  sigfillset(&action.sa_mask);
  action.sa_handler = handler;
  action.sa_flags = flags | SA_ONSTACK;
  Saved& saved = gSaved[gSavedCount++];
  saved.signalNumber = signalNumber;
  ::sigaction(signalNumber, &action, &saved.action);
}

}  // namespace

void PrepareTerminalRestore(const TerminalRestore& restore) {
  gFd = restore.fd;
  gHaveShellModes = restore.shellModes != nullptr;
  if (gHaveShellModes) gShellModes = *restore.shellModes;
  gHaveProgramModes = restore.programModes != nullptr;
  if (gHaveProgramModes) gProgramModes = *restore.programModes;
  gLeave.size = CopyInto(gLeave.bytes, sizeof gLeave.bytes, restore.leaveBytes);
  gEnter.size = CopyInto(gEnter.bytes, sizeof gEnter.bytes, restore.enterBytes);
}

void SetScreenImage(std::string_view screen, std::string_view cursor) {
  const int next = gImage == 0 ? 1 : 0;
  ScreenImage& image = gImages[next];
  image.screenSize = CopyInto(image.screen, sizeof image.screen, screen);
  image.cursorSize = CopyInto(image.cursor, sizeof image.cursor, cursor);
  gImage = next;
}

void InstallTerminalSignals(bool suspend, const struct sigaction& suspendBefore, const struct sigaction& resumeBefore) {
  gSavedCount = 0;
  TakeSignalStack();
  for (int signalNumber : kEndingSignals) Take(signalNumber, EndAtOnce, 0);
  for (int signalNumber : kCrashSignals) Take(signalNumber, RestoreAndCrash, SA_RESETHAND);
  if (!suspend) return;
  // No SA_RESTART: a read waiting for a key returns, so the program redraws at once.
  Take(SIGTSTP, Suspend, 0);
  gSaved[gSavedCount - 1].action = suspendBefore;
  Take(SIGCONT, Resume, 0);
  gSaved[gSavedCount - 1].action = resumeBefore;
}

void RestoreSignalActions() {
  while (gSavedCount > 0) {
    const Saved& saved = gSaved[--gSavedCount];
    ::sigaction(saved.signalNumber, &saved.action, nullptr);
  }
  GiveSignalStackBack();
  gImage = -1;
}

bool TakeRedrawRequest() {
  if (!gRedraw) return false;
  gRedraw = 0;
  return true;
}

bool RedrawRequested() { return gRedraw != 0; }

}  // namespace tollix
