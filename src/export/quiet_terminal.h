// A terminal that shows nothing and answers every key wait with ENTER: tollix-report runs the
// program's own load sequence on it, so that its notices (the record limit, the forum limit)
// pass at once and the records, the store and the forum table are exactly the program's.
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
