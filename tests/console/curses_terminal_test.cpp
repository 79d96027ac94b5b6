// The real terminal on a pseudo-terminal: the modes it runs the keyboard in, and the keys that
// the sequences of xterm-like terminals become through their terminfo entries.
#include "console/curses_terminal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tollix {
namespace {

// A pseudo-terminal of 80x25 whose output is read away, so the terminal never waits on it.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&controller_, &device_, nullptr, nullptr, &size) != 0) return;
    drain_ = std::thread([this] {
      char buffer[4096];
      while (!stop_ && ::read(controller_, buffer, sizeof buffer) > 0) {
      }
    });
  }
  ~PseudoTerminal() {
    stop_ = true;
    ::close(device_);  // ends the reads of the drain
    if (drain_.joinable()) drain_.join();
    ::close(controller_);
  }
  bool ok() const { return device_ >= 0; }
  int device() const { return device_; }
  void Type(const std::string& bytes) { ASSERT_EQ(::write(controller_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

 private:
  int controller_ = -1;
  int device_ = -1;
  std::atomic<bool> stop_{false};
  std::thread drain_;
};

// The next key, or KeyNone when none came within a few seconds (a key lost, not a slow one).
KeyCode NextKey(CursesTerminal& terminal) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    const KeyCode key = terminal.PollKey();
    if (key != KeyNone || std::chrono::steady_clock::now() > deadline) return key;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

struct Typed {
  std::string bytes;
  KeyCode key;
};

// xterm's modified keys: CSI 1 ; m <final> for F1-F4 and the cursor keys, CSI n ; m ~ for the
// rest; m is 2 with Shift, 3 with Alt, 5 with Ctrl.
std::string Modified(const char* key, int modifier) {
  const std::string k = key;
  const std::string m = std::to_string(modifier);
  if (k[0] >= 'A') return "\x1b[1;" + m + k;
  return "\x1b[" + k + ";" + m + "~";
}

std::vector<Typed> ModifiedKeys() {
  const char* functionKeys[] = {"P", "Q", "R", "S", "15", "17", "18", "19", "20", "21", "23", "24"};
  const KeyCode shiftF[] = {-84, -85, -86, -87, -88, -89, -90, -91, -92, -93, -135, -136};
  const KeyCode ctrlF[] = {-94, -95, -96, -97, -98, -99, -100, -101, -102, -103, -137, -138};
  const KeyCode altF[] = {-104, -105, -106, -107, -108, -109, -110, -111, -112, -113, -139, -140};
  std::vector<Typed> keys;
  for (size_t i = 0; i < std::size(functionKeys); ++i) {
    keys.push_back({Modified(functionKeys[i], 2), shiftF[i]});
    keys.push_back({Modified(functionKeys[i], 5), ctrlF[i]});
    keys.push_back({Modified(functionKeys[i], 3), altF[i]});
  }
  const struct {
    const char* key;
    KeyCode plain, ctrl, alt;
  } cursorKeys[] = {
      {"D", KeyLeft, -115, -155}, {"C", KeyRight, -116, -157}, {"F", KeyEnd, -117, -159},
      {"6", KeyPgDn, -118, -161}, {"H", KeyHome, -119, -151},  {"5", KeyPgUp, -132, -153},
      {"A", KeyUp, -141, -152},   {"B", KeyDown, -145, -160},
  };
  for (const auto& c : cursorKeys) {
    keys.push_back({Modified(c.key, 2), c.plain});  // Shift with a cursor key is the plain key
    keys.push_back({Modified(c.key, 5), c.ctrl});
    keys.push_back({Modified(c.key, 3), c.alt});
  }
  return keys;
}

class CursesTerminalTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
    ::setenv("TERM", GetParam(), 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("ESCDELAY");
    try {
      terminal = std::make_unique<CursesTerminal>(pty.device());
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << "no terminfo entry for " << GetParam() << ": " << e.what();
    }
  }
  void TearDown() override {
    if (terminal) terminal->Close();
  }

  PseudoTerminal pty;
  std::unique_ptr<CursesTerminal> terminal;
};

TEST_P(CursesTerminalTest, EveryControlKeyButInterruptAndSuspendReachesTheProgram) {
  termios modes{};
  ASSERT_EQ(::tcgetattr(pty.device(), &modes), 0);
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(modes.c_iflag & ICRNL, 0u);
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(modes.c_lflag & ISIG, 0u);
  EXPECT_EQ(modes.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_EQ(modes.c_cc[VLNEXT], _POSIX_VDISABLE);

  const Typed controls[] = {{"\x1c", 28}, {"\x13", 19}, {"\x11", 17}, {"\n", 10},
                            {"\r", KeyEnter}, {"\x16", 22}, {"\x0f", 15}, {"\x7f", KeyBackspace}};
  for (const Typed& typed : controls) {
    pty.Type(typed.bytes);
    EXPECT_EQ(NextKey(*terminal), typed.key) << int(typed.bytes[0]);
  }
}

TEST_P(CursesTerminalTest, ModifiedKeysGiveThePcCodes) {
  for (const Typed& typed : ModifiedKeys()) {
    pty.Type(typed.bytes);
    EXPECT_EQ(NextKey(*terminal), typed.key) << typed.bytes.substr(1);
  }
}

TEST_P(CursesTerminalTest, AltKeysAndEscape) {
  const Typed keys[] = {
      {"\x1b" "a", -30}, {"\x1b" "Q", -16}, {"\x1b" "1", -120}, {"\x1b" "0", -129}, {"\x1b" "=", -131},
      {"\x1b" "O", -24}, {"\x1b", KeyEsc}, {"\x1b;x", 'x'},  // Alt+; has no code
      {"\x1b[1;9Cy", 'y'},                                   // a sequence no terminal key sends
      {"\xc3\xa9", 0x82}, {"\xe9z", 'z'},                    // e acute; a byte that is no character
      {"\x1bOA", KeyUp}, {"\x1bOP", KeyF1},  // keypad mode's cursor and function keys
  };
  for (const Typed& typed : keys) {
    pty.Type(typed.bytes);
    EXPECT_EQ(NextKey(*terminal), typed.key) << typed.bytes.substr(1);
  }
}

INSTANTIATE_TEST_SUITE_P(XtermLike, CursesTerminalTest, ::testing::Values("xterm-256color", "tmux-256color"),
                         [](const auto& info) { return std::string(info.param[0] == 'x' ? "Xterm" : "Tmux"); });

TEST(CursesTerminal, NonAsciiKeysAreIgnoredInALocaleWithoutUtf8) {
  PseudoTerminal pty;
  if (!pty.ok()) GTEST_SKIP() << "no pseudo-terminal";
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LC_ALL", "C", 1);
  CursesTerminal terminal(pty.device());
  pty.Type("\xc3\xa9" "1" "\xe9" "2" "\x1b\xe9" "3");
  for (KeyCode expected : {KeyCode{'1'}, KeyCode{'2'}, KeyCode{'3'}}) EXPECT_EQ(NextKey(terminal), expected);
  terminal.Close();
}

}  // namespace
}  // namespace tollix
