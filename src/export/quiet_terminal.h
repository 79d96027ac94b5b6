// A terminal that shows nothing and answers every key wait with ENTER, for the program's own load
// sequence in tollix-report: its notices pass at once, its records and tables stay the program's.
#pragma once

#include "console/terminal.h"

namespace tollix {

class QuietTerminal : public Terminal {
 public:
  void Present(const Screen&) override {}
  KeyCode ReadKey() override { return KeyEnter; }
  KeyCode PollKey() override { return KeyNone; }
  void DiscardTypeAhead() override {}
  void Beep() override {}
};

}  // namespace tollix
