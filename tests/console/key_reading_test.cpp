// Key presses out of the terminal's input: ESC and what follows it, unknown control sequences,
// and bytes that make no character, each followed by the keys after it.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "console/key_reading.h"

namespace tollix {
namespace {

using Kind = DecodedKey::Kind;
using Input = TerminalInput::Kind;

// Plays a script of inputs; a Nothing entry is a read that found nothing in its time.
class ScriptedInput : public InputSource {
 public:
  // The script is copied into a deque because Read takes from the front and Unread puts back
  // there.
  explicit ScriptedInput(std::vector<TerminalInput> script) : script_(script.begin(), script.end()) {}

  TerminalInput Read(int timeoutMs) override {
    // Recorded before the script is looked at, so a read that finds nothing is counted too.
    timeouts.push_back(timeoutMs);
    // The end of the script looks like a terminal gone quiet: the same default value as kLater.
    if (script_.empty()) return {};
    // Must be a copy, since pop_front destroys the element.
    const TerminalInput next = script_.front();
    script_.pop_front();
    return next;
  }
  // Input put back is the next to be read, ahead of the rest of the script, so a press that read
  // one input too far loses nothing.
  void Unread(const TerminalInput& input) override { script_.push_front(input); }
  bool Done() const { return script_.empty(); }

  // One entry per Read call, in order, so a test can check how long each read was allowed to wait.
  std::vector<int> timeouts;

 private:
  std::deque<TerminalInput> script_;
};

// The byte is an int so that 0xC3 stays 195 and cannot turn negative as a signed char would.
TerminalInput B(int byte) { return {Input::Byte, byte, {}}; }
TerminalInput K(int number, std::string_view name = {}) { return {Input::Key, number, name}; }
const TerminalInput kLater{};  // nothing came in the time allowed

constexpr DecodedKey Key(KeyCode code) { return {Kind::Key, code}; }
constexpr DecodedKey kIgnored{Kind::Ignored, KeyNone};

// Calls ReadKeyPress until the script is used up, so each press has to take at least one entry or
// the loop would not end. The delay of 25 costs no time, as the scripted source never waits.
std::vector<DecodedKey> ReadAll(std::vector<TerminalInput> script, bool utf8 = true) {
  ScriptedInput source(std::move(script));
  std::vector<DecodedKey> keys;
  while (!source.Done()) {
    const DecodedKey key = ReadKeyPress(source, true, KeyboardRules{utf8, 25});
    // Ignored presses are kept, so the tables also check how many presses the dropped input made.
    if (key.kind != Kind::Nothing) keys.push_back(key);
  }
  return keys;
}

// The letter after a sequence shows where the press ended: ESC [ 1 ; 9 C is ignored as one press
// and x is still a key. An input that cannot belong to the sequence, such as ENTER after ESC [ 2,
// comes out as the next key. The euro sign's three bytes make one ignored press, but C0 80 makes
// two, because neither byte can start a UTF-8 character.
TEST(ReadKeyPress, EachInputToItsKeys) {
  namespace in = curses_input;
  const struct {
    const char* what;
    std::vector<TerminalInput> script;
    std::vector<DecodedKey> keys;
  } cases[] = {
      {"ESC alone", {B(27)}, {Key(KeyEsc)}},
      {"ESC, then later a letter", {B(27), kLater, B('a')}, {Key(KeyEsc), Key('a')}},
      {"Alt+A", {B(27), B('a'), B('x')}, {Key(-30), Key('x')}},
      {"Alt+Shift+A", {B(27), B('A')}, {Key(-30)}},
      {"Alt+1", {B(27), B('1')}, {Key(-120)}},
      {"Alt+=", {B(27), B('=')}, {Key(-131)}},
      {"Alt with a character without a code", {B(27), B(';'), B('x')}, {kIgnored, Key('x')}},
      {"ESC ESC", {B(27), B(27), B('x')}, {kIgnored, Key('x')}},
      {"Alt+O", {B(27), B('O')}, {Key(-24)}},
      {"Alt+O, then later a key", {B(27), B('O'), kLater, B('P')}, {Key(-24), Key('P')}},
      {"Alt+O, then a key at once", {B(27), B('O'), K(in::kUp)}, {Key(-24), Key(KeyUp)}},
      {"a key curses did not know, ESC O", {B(27), B('O'), B('j'), B('x')}, {kIgnored, Key('x')}},
      {"a control sequence curses did not know",
       {B(27), B('['), B('1'), B(';'), B('9'), B('C'), B('x')},
       {kIgnored, Key('x')}},
      {"Alt+[", {B(27), B('['), kLater, B('x')}, {kIgnored, Key('x')}},
      {"a control sequence cut short by a key", {B(27), B('['), B('1'), K(in::kDown)}, {kIgnored, Key(KeyDown)}},
      {"a control sequence cut short by ENTER", {B(27), B('['), B('2'), B(13)}, {kIgnored, Key(KeyEnter)}},
      {"Alt with a function key sent as ESC and the key", {B(27), K(in::kF0 + 1)}, {Key(-104)}},
      {"Alt with a cursor key sent as ESC and the key", {B(27), K(in::kUp)}, {Key(-152)}},
      {"ESC, then a key without an Alt form", {B(27), K(in::kInsert), B('x')}, {kIgnored, Key('x')}},
      {"ESC, then a resize", {B(27), K(in::kResize)}, {Key(KeyEsc), DecodedKey{Kind::Resize, KeyNone}}},
      {"Alt with a character of two bytes", {B(27), B(0xC3), B(0xA9), B('x')}, {kIgnored, Key('x')}},
      {"a modified key by name", {K(in::kLastKey + 50, "kRIT5")}, {Key(-116)}},
      {"ctrl backslash", {B(28)}, {Key(28)}},
      {"ctrl J", {B(10)}, {Key(10)}},
      {"e acute in UTF-8", {B(0xC3), B(0xA9)}, {Key(0x82)}},
      {"box line in UTF-8", {B(0xE2), B(0x94), B(0x82)}, {Key(0xB3)}},
      {"a character cut off", {B(0xC3), kLater, B('a')}, {kIgnored, Key('a')}},
      {"a character broken by a letter", {B(0xC3), B('a')}, {kIgnored, Key('a')}},
      {"a character broken by ESC", {B(0xE2), B(0x94), B(27), B('b')}, {kIgnored, Key(-48)}},
      {"a lone continuation byte", {B(0xA9), B('b')}, {kIgnored, Key('b')}},
      {"a byte no character starts with", {B(0xFF), B('b')}, {kIgnored, Key('b')}},
      {"a character the code page lacks", {B(0xE2), B(0x82), B(0xAC), B('1')}, {kIgnored, Key('1')}},
      {"an overlong form", {B(0xC0), B(0x80), B('1')}, {kIgnored, kIgnored, Key('1')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadAll(c.script), c.keys);
  }
}

TEST(ReadKeyPress, WithoutUtf8EveryByteAbove127IsIgnored) {
  // C3 A9 would be one key, 0x82, in UTF-8; here each byte is an ignored press of its own.
  EXPECT_EQ(ReadAll({B(0xC3), B(0xA9), B('1'), B(0xE9), B('2')}, false),
            (std::vector<DecodedKey>{kIgnored, kIgnored, Key('1'), kIgnored, Key('2')}));
  // ESC and the byte after it make a single ignored press; ESC is not reported separately.
  EXPECT_EQ(ReadAll({B(27), B(0xE9), B('3')}, false), (std::vector<DecodedKey>{kIgnored, Key('3')}));
}

TEST(ReadKeyPress, WaitsOnlyWhereAKeyCanStillBeComing) {
  // What follows ESC is taken only when it is there already (curses waited the escape delay for
  // it); the rest of a character may take up to the escape delay.
  ScriptedInput escape({B(27)});
  EXPECT_EQ(ReadKeyPress(escape, true, KeyboardRules{true, 40}), Key(KeyEsc));
  // The first read has -1 because the call asked to wait, the look behind ESC 0 in spite of the
  // delay of 40.
  EXPECT_EQ(escape.timeouts, (std::vector<int>{-1, 0}));

  ScriptedInput character({B(0xC3), B(0xA9)});
  EXPECT_EQ(ReadKeyPress(character, false, KeyboardRules{true, 40}), Key(0x82));
  // Without waiting the first read has 0, but once 0xC3 has come the second byte gets the full 40.
  EXPECT_EQ(character.timeouts, (std::vector<int>{0, 40}));

  ScriptedInput nothing({});
  // Nothing is not Ignored: no input came at all.
  EXPECT_EQ(ReadKeyPress(nothing, false, KeyboardRules{}), (DecodedKey{Kind::Nothing, KeyNone}));
}

}  // namespace
}  // namespace tollix
