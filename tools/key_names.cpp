// Key words to key codes.
#include "tools/key_names.h"

#include <charconv>
#include <cstdint>

#include "base/utf8.h"
#include "console/cp437.h"

namespace tollix::tools {

namespace {

struct NamedKey {
  std::string_view name;
  KeyCode key;
};

// Every name has at least two characters, so none can hide a single-character key. Two names may
// share a key, as BKSP and BACKSPACE do.
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", KeyEnter},   {"ESC", KeyEsc},         {"UP", KeyUp},
    {"DOWN", KeyDown},     {"LEFT", KeyLeft},       {"RIGHT", KeyRight},
    {"HOME", KeyHome},     {"END", KeyEnd},         {"PGUP", KeyPgUp},
    {"PGDN", KeyPgDn},     {"INS", KeyIns},         {"DEL", KeyDel},
    {"BKSP", KeyBackspace}, {"BACKSPACE", KeyBackspace}, {"TAB", KeyTab},
    {"SPACE", KeyCode{' '}}, {"F1", FunctionKey(1)}, {"F2", FunctionKey(2)},
    {"F3", FunctionKey(3)}, {"F4", FunctionKey(4)}, {"F5", FunctionKey(5)},
    {"F6", FunctionKey(6)}, {"F7", FunctionKey(7)}, {"F8", FunctionKey(8)},
    {"F9", FunctionKey(9)}, {"F10", FunctionKey(10)}, {"F11", FunctionKey(11)},
    {"F12", FunctionKey(12)},
};

// Unlike the key names, the prefixes are matched exactly: "TEXT:abc" is not taken as text and ends
// as an unknown word.
constexpr std::string_view kTextPrefix = "text:";
constexpr std::string_view kCodePrefix = "code:";

// Folds only a to z, whatever the locale; other bytes must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// Keys are added as the text is decoded, so those before a bad character stay in the list when
// this returns false. An empty text adds nothing and succeeds.
bool AppendText(std::string_view text, std::vector<KeyCode>& keys, std::string& error) {
  for (size_t at = 0; at < text.size();) {
    const Utf8Character decoded = DecodeUtf8(text.substr(at));
    if (decoded.status != Utf8Character::Status::Whole) {
      error = "text is not valid UTF-8";
      return false;
    }
    at += decoded.length;
    const std::optional<uint8_t> code = UnicodeToCp437(decoded.character);
    // Code 0 is refused here just as "code:0" is, so no word yields a key of 0.
    if (!code || *code == 0) {
      error = "text holds a character that the PC character set lacks";
      return false;
    }
    keys.push_back(static_cast<KeyCode>(*code));
  }
  return true;
}

// The word in quotes, for messages. (Built by appending: g++ 12 warns wrongly about a literal
// added to a temporary string.)
std::string Quoted(std::string_view word) {
  std::string text(1, '"');
  text.append(word);
  text.push_back('"');
  return text;
}

}  // namespace

// Tries the prefixes first, then the names, then a single character. Keys are appended, so
// successive words build up one sequence.
bool ParseKeyWord(std::string_view word, std::vector<KeyCode>& keys, std::string& error) {
  if (word.empty()) {
    error = "empty key word";
    return false;
  }
  // substr shortens its count to what the word has, so a word shorter than the prefix simply
  // compares unequal.
  if (word.substr(0, kTextPrefix.size()) == kTextPrefix) {
    if (!AppendText(word.substr(kTextPrefix.size()), keys, error)) {
      error = Quoted(word) + ": " + error;
      return false;
    }
    return true;
  }
  if (word.substr(0, kCodePrefix.size()) == kCodePrefix) {
    const std::string_view number = word.substr(kCodePrefix.size());
    int value = 0;
    // from_chars skips no blanks and takes no plus sign, and it reports overflow in status.
    // Comparing end with the end of the word refuses leftovers: "code:65" gives 65, the same key
    // as "A", while "code:65x" fails.
    const auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (status != std::errc{} || end != number.data() + number.size() || number.empty() || value == 0 ||
        value < INT16_MIN || value > 255) {
      error = Quoted(word) + ": a key code is a number from -32768 to 255, not 0";
      return false;
    }
    keys.push_back(static_cast<KeyCode>(value));
    return true;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (SameLetters(word, named.name)) {
      keys.push_back(named.key);
      return true;
    }
  }
  if (word.size() == 1) {
    // The cast keeps bytes above 0x7F from turning negative. The range leaves out the blank, which
    // is typed as SPACE; a character beyond ASCII takes several UTF-8 bytes and so needs "text:".
    const auto c = static_cast<unsigned char>(word[0]);
    if (c >= 0x21 && c <= 0x7E) {
      keys.push_back(static_cast<KeyCode>(c));
      return true;
    }
  }
  error = Quoted(word) + " names no key";
  return false;
}

// Stops at the first bad word, with the keys of the words before it already added. White space
// always ends a word, so "text:a b" is the two words "text:a" and "b"; a command-line argument can
// hold the blank.
bool ParseKeyScript(std::string_view script, std::vector<KeyCode>& keys, std::string& error) {
  size_t at = 0;
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
  while (at < script.size()) {
    if (isSpace(script[at])) {
      ++at;
      continue;
    }
    // Tested only where a word would begin: a lone "#" starts a comment, while "text:#" types the
    // character.
    if (script[at] == '#') {
      while (at < script.size() && script[at] != '\n') ++at;
      continue;
    }
    const size_t start = at;
    while (at < script.size() && !isSpace(script[at])) ++at;
    if (!ParseKeyWord(script.substr(start, at - start), keys, error)) return false;
  }
  return true;
}

// This list is written by hand, so a name added to kNamedKeys does not show up here by itself.
std::string KeyWordsHelp() {
  return "Key words (names in any case):\n"
         "  ENTER ESC UP DOWN LEFT RIGHT HOME END PGUP PGDN INS DEL BKSP TAB SPACE\n"
         "  F1..F12\n"
         "  a single printable character is its own key (P and p differ)\n"
         "  text:abc    types each character after the colon (UTF-8, in the PC\n"
         "              character set)\n"
         "  code:N      the key code N itself (a character 1..255, or a negated scan code)\n"
         "On standard input the words are separated by white space and # starts a comment.\n";
}

}  // namespace tollix::tools
