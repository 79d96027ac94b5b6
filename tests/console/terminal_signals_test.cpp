// The crash handler on a stack overflow: it runs on its own stack and gives the terminal back,
// checked on a pseudo-terminal from the other side.
#include "console/terminal_signals.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/special_files.h"

namespace tollix {
namespace {

volatile int gDepthLimit = 0;  // never reached: keeps the compiler from seeing an endless call

// Each call keeps a frame of its own (the array is used after the call returns), so the stack
// runs out.
int Overflow(int depth) {
  volatile char frame[512];
  frame[depth % sizeof frame] = static_cast<char>(depth);
  if (depth == gDepthLimit - 1) return 0;
  return Overflow(depth + 1) + frame[depth % sizeof frame];
}

// What was written to the terminal, once nothing more comes.
std::string Drain(int master) {
  std::string bytes;
  char block[4096];
  for (;;) {
    pollfd ready{master, POLLIN, 0};
    if (::poll(&ready, 1, 200) <= 0 || (ready.revents & POLLIN) == 0) break;
    const ssize_t n = ::read(master, block, sizeof block);
    if (n <= 0) break;
    bytes.append(block, static_cast<size_t>(n));
  }
  return bytes;
}

TEST(TerminalSignals, AStackOverflowStillGivesTheTerminalBack) {
  testkit::PseudoTerminal terminal;
  if (terminal.path().empty()) GTEST_SKIP() << "no pseudo-terminal here";
  const int fd = ::open(terminal.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios shellModes{};
  ASSERT_EQ(::tcgetattr(fd, &shellModes), 0);
  ASSERT_TRUE(shellModes.c_lflag & ICANON);

  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit smallStack{1 << 20, 1 << 20};  // an overflow soon, whatever the stack was
    ::setrlimit(RLIMIT_STACK, &smallStack);
    termios programModes = shellModes;
    programModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ::tcsetattr(fd, TCSANOW, &programModes);
    PrepareTerminalRestore({fd, &shellModes, &programModes, "<leave>", "<enter>"});
    SetScreenImage("<last screen>", "<cursor>");
    InstallTerminalSignals(false, {}, {});
    Overflow(0);
    ::_exit(99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  // The cancel of an escape sequence, the leave bytes, the last screen: written on the
  // handler's own stack, as the program's had no room left.
  EXPECT_EQ(Drain(terminal.master()), "\x18<leave><last screen>");
  termios after{};
  ASSERT_EQ(::tcgetattr(fd, &after), 0);
  EXPECT_EQ(after.c_lflag, shellModes.c_lflag);
  ::close(fd);
}

TEST(TerminalSignals, TheSignalStackIsGivenBackWithTheActions) {
  stack_t before{};
  ASSERT_EQ(::sigaltstack(nullptr, &before), 0);
  PrepareTerminalRestore({});
  InstallTerminalSignals(false, {}, {});
  stack_t during{};
  ::sigaltstack(nullptr, &during);
  struct sigaction segv {};
  ::sigaction(SIGSEGV, nullptr, &segv);
  RestoreSignalActions();
  stack_t after{};
  ::sigaltstack(nullptr, &after);

  EXPECT_FALSE(during.ss_flags & SS_DISABLE);
  EXPECT_TRUE(segv.sa_flags & SA_ONSTACK);
  EXPECT_EQ(after.ss_flags & SS_DISABLE, before.ss_flags & SS_DISABLE);
  if (!(before.ss_flags & SS_DISABLE)) {
    EXPECT_EQ(after.ss_sp, before.ss_sp);
  }
}

}  // namespace
}  // namespace tollix
