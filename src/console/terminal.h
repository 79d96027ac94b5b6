// What the program needs from a terminal: show the screen, read keys, discard typed-ahead keys,
// sound the bell. The real terminal and the scripted one implement it.
#pragma once

#include "console/keys.h"
#include "console/screen.h"

namespace tollix {

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows the screen as it is now, in one update.
  virtual void Present(const Screen& screen) = 0;
  // The next key in the order typed, waiting for one when none is there.
  virtual KeyCode ReadKey() = 0;
  // The next key typed, or KeyNone at once when none waits.
  virtual KeyCode PollKey() = 0;
  // Drops every key typed so far.
  virtual void DiscardTypeAhead() = 0;
  virtual void Beep() = 0;
};

}  // namespace tollix
