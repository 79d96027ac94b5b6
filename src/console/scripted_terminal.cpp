// The scripted terminal of the tests and the headless driver.
#include "console/scripted_terminal.h"

namespace tollix {

// Plays back scripted keys from two queues: future_ feeds only blocking reads, while buffered_
// stands for keys already typed, which ReadKey takes first, PollKey sees and a discard drops. What
// the program shows is copied and counted, so that a run can be checked afterwards.
void ScriptedTerminal::Type(std::initializer_list<KeyCode> keys) {
  future_.insert(future_.end(), keys.begin(), keys.end());
}

void ScriptedTerminal::TypeText(std::string_view text) {
  // Through unsigned char, a byte from 0x80 up becomes 128 to 255 instead of sign-extending where
  // char is signed.
  for (char c : text) future_.push_back(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

void ScriptedTerminal::TypeAhead(std::initializer_list<KeyCode> keys) {
  buffered_.insert(buffered_.end(), keys.begin(), keys.end());
}

void ScriptedTerminal::Present(const Screen& screen) {
  lastShown = screen;
  ++presents;
}

KeyCode ScriptedTerminal::ReadKey() {
  std::deque<KeyCode>& from = buffered_.empty() ? future_ : buffered_;
  if (from.empty()) throw KeysExhausted();
  const KeyCode key = from.front();
  from.pop_front();
  return key;
}

KeyCode ScriptedTerminal::PollKey() {
  if (buffered_.empty()) return KeyNone;
  const KeyCode key = buffered_.front();
  buffered_.pop_front();
  return key;
}

void ScriptedTerminal::DiscardTypeAhead() {
  discarded += static_cast<int>(buffered_.size());
  buffered_.clear();
}

}  // namespace tollix
