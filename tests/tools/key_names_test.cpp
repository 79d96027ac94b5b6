// The headless driver's key words.
#include "tools/key_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace tollix::tools {
namespace {

// Checks how the words for keys become key codes, first one word at a time and then as a whole
// script. Good words are compared with the exact codes they give, in either case of letters for
// the named keys. Bad words must return false and leave a message that says what was wrong. Keys
// are appended to the caller's vector, so a test that uses one again clears it first.
struct WordCase {
  const char* word;
  std::vector<KeyCode> keys;
};

TEST(KeyNames, EachWordGivesItsKeys) {
  const WordCase cases[] = {
      {"ENTER", {KeyEnter}},
      {"esc", {KeyEsc}},
      {"Up", {KeyUp}},
      {"DOWN", {KeyDown}},
      {"LEFT", {KeyLeft}},
      {"RIGHT", {KeyRight}},
      {"HOME", {KeyHome}},
      {"END", {KeyEnd}},
      {"PGUP", {KeyPgUp}},
      {"PGDN", {KeyPgDn}},
      {"INS", {KeyIns}},
      {"DEL", {KeyDel}},
      {"BKSP", {KeyBackspace}},
      {"TAB", {KeyTab}},
      {"SPACE", {KeyCode{' '}}},
      {"F1", {-59}},
      {"f10", {-68}},
      {"F11", {-133}},
      {"F12", {-134}},
      {"p", {KeyCode{'p'}}},
      {"P", {KeyCode{'P'}}},
      {"7", {KeyCode{'7'}}},
      {"#", {KeyCode{'#'}}},
      {"text:ab 1", {'a', 'b', ' ', '1'}},
      {"text:", {}},
      {"text:ENTER", {'E', 'N', 'T', 'E', 'R'}},
      // UTF-8 typed text becomes the PC character set: a-umlaut is 132, the up arrow 24.
      {"text:\xC3\xA4\xE2\x86\x91", {132, 24}},
      {"code:-72", {KeyUp}},
      {"code:255", {255}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<KeyCode> keys{KeyF1};  // what was there stays; the word's keys are appended
    std::string error;
    ASSERT_TRUE(ParseKeyWord(c.word, keys, error)) << error;
    std::vector<KeyCode> expected{KeyF1};
    expected.insert(expected.end(), c.keys.begin(), c.keys.end());
    EXPECT_EQ(keys, expected);
  }
}

TEST(KeyNames, WordsThatNameNoKeyAreRefusedWithTheWord) {
  // The last two fail for different reasons: \xC3 alone is a sequence cut short, while
  // \xE2\x82\xAC is a well-formed euro sign, which the PC character set lacks.
  for (const char* word : {"", "ENTERR", "F13", "F0", "xy", "code:", "code:0", "code:256", "code:-40000", "code:1x",
                           "text:\xC3", "text:\xE2\x82\xAC"}) {
    SCOPED_TRACE(word);
    std::vector<KeyCode> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyWord(word, keys, error));
    EXPECT_FALSE(error.empty());
  }
  std::vector<KeyCode> keys;
  std::string error;
  ParseKeyWord("ENTERR", keys, error);
  EXPECT_NE(error.find("ENTERR"), std::string::npos);
}

// Overlong forms once slipped through as the character they spell ("\xC1\x81" as A).
TEST(KeyNames, TextThatIsNoUtf8IsRefusedAsSuch) {
  // The first three spell A (0x41) in two, three and four bytes. Then come a surrogate (U+D800), a
  // value past U+10FFFF, a continuation byte with no lead, and a sequence without its last byte.
  for (const char* word : {"text:\xC1\x81", "text:\xE0\x81\x81", "text:\xF0\x80\x81\x81", "text:\xED\xA0\x80",
                           "text:\xF4\x90\x80\x80", "text:a\x81", "text:\xE2\x94"}) {
    SCOPED_TRACE(word);
    std::vector<KeyCode> keys;
    std::string error;
    EXPECT_FALSE(ParseKeyWord(word, keys, error));
    EXPECT_NE(error.find("not valid UTF-8"), std::string::npos) << error;
  }
}

TEST(KeyNames, AScriptIsWordsBetweenWhiteSpaceWithComments) {
  std::vector<KeyCode> keys;
  std::string error;
  ASSERT_TRUE(ParseKeyScript("  DOWN\tENTER # the month window\n\n  RIGHT text:x#y\r\nesc", keys, error)) << error;
  // A # that starts a word opens a comment up to the line's end, though ParseKeyWord takes a lone
  // # as a key; inside text:x#y it is typed.
  EXPECT_EQ(keys, (std::vector<KeyCode>{KeyDown, KeyEnter, KeyRight, 'x', '#', 'y', KeyEsc}));

  keys.clear();
  EXPECT_TRUE(ParseKeyScript("", keys, error));
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(ParseKeyScript("ENTER NOPE ESC", keys, error));
  // The message must name the word at fault, not the good one before it.
  EXPECT_NE(error.find("NOPE"), std::string::npos);
}

}  // namespace
}  // namespace tollix::tools
