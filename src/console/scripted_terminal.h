// A terminal that plays a script of keys and keeps what it was shown: for the tests and the
// headless driver. Keys queued with Type() are typed while the program waits for them; keys
// queued with TypeAhead() were typed before, so a discard drops them.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "console/terminal.h"

namespace tollix {

// Thrown when the program waits for a key and the script has none left, so that a run can
// never hang on a missing key.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the program waited for a key and the script had none left") {}
};

class ScriptedTerminal : public Terminal {
 public:
  void Type(std::initializer_list<KeyCode> keys);
  void Type(KeyCode key) { future_.push_back(key); }
  // Each character of the text as its key.
  void TypeText(std::string_view text);
  void TypeAhead(std::initializer_list<KeyCode> keys);

  void Present(const Screen& screen) override;
  KeyCode ReadKey() override;
  KeyCode PollKey() override;
  void DiscardTypeAhead() override;
  void Beep() override { ++beeps; }

  size_t KeysLeft() const { return buffered_.size() + future_.size(); }

  Screen lastShown;
  int presents = 0;
  int beeps = 0;
  int discarded = 0;

 private:
  std::deque<KeyCode> buffered_;  // typed before the program asked
  std::deque<KeyCode> future_;    // typed when the program waits
};

}  // namespace tollix
