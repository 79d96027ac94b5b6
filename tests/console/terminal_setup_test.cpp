// The terminal set-up rules: keyboard modes, the escape delay from ESCDELAY, NO_COLOR.
#include "console/terminal_setup.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tollix {
namespace {

// A terminal as a shell leaves it: flow control on and every special character assigned.
termios ShellModes() {
  termios modes{};
  modes.c_iflag = ICRNL | IXON | IXOFF | IXANY | BRKINT;
  modes.c_oflag = OPOST | ONLCR;
  modes.c_lflag = ISIG | ICANON | ECHO | IEXTEN;
  const struct {
    int index;
    cc_t character;
  } characters[] = {{VINTR, 3}, {VQUIT, 28}, {VSUSP, 26}, {VSTART, 17}, {VSTOP, 19},
                    {VLNEXT, 22}, {VDISCARD, 15}, {VERASE, 127}, {VMIN, 1}, {VTIME, 0}};
  for (const auto& c : characters) modes.c_cc[c.index] = c.character;
  return modes;
}

TEST(SetKeyboardModes, ControlKeysReachTheProgramButInterruptAndSuspend) {
  termios modes = ShellModes();
  SetKeyboardModes(modes);
  EXPECT_EQ(modes.c_iflag & (IXON | IXOFF | IXANY), 0u) << "flow control off";
  for (int index : {VQUIT, VLNEXT, VDISCARD, VSTART, VSTOP}) {
    EXPECT_EQ(modes.c_cc[index], _POSIX_VDISABLE) << "special character " << index;
  }
  // Ctrl-C and Ctrl-Z stay signals; the rest is as it was.
  const termios before = ShellModes();
  EXPECT_EQ(modes.c_cc[VINTR], 3);
  EXPECT_EQ(modes.c_cc[VSUSP], 26);
  EXPECT_EQ(modes.c_cc[VERASE], before.c_cc[VERASE]);
  EXPECT_EQ(modes.c_cc[VMIN], before.c_cc[VMIN]);
  EXPECT_EQ(modes.c_lflag, before.c_lflag);
  EXPECT_EQ(modes.c_oflag, before.c_oflag);
  EXPECT_EQ(modes.c_iflag, before.c_iflag & ~static_cast<tcflag_t>(IXON | IXOFF | IXANY));
}

TEST(EscapeDelayFrom, MillisecondsFromTheEnvironmentOrTheDefault) {
  const struct {
    const char* text;
    int delay;
  } cases[] = {
      {nullptr, 25}, {"", 25},     {"0", 0},        {"100", 100},   {"10000", 10000},
      {"10001", 25}, {"-5", 25},   {"12ms", 25},    {" 50", 25},    {"99999999999999999999", 25},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeDelayFrom(c.text), c.delay) << (c.text ? c.text : "unset");
}

TEST(ColoursWanted, UnlessNoColorIsSetAndNotEmpty) {
  EXPECT_TRUE(ColoursWanted(nullptr));
  EXPECT_TRUE(ColoursWanted(""));
  EXPECT_FALSE(ColoursWanted("1"));
  EXPECT_FALSE(ColoursWanted("0"));  // any value at all, by the convention
}

}  // namespace
}  // namespace tollix
