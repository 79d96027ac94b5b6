// The one decision whether the locale is UTF-8, which the terminal and tollix-report share.
#include "platform/locale.h"

#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace tollix {
namespace {

// The whole string has to match: a trailing blank or "UTF-16" is refused, and null gives false.
TEST(CodesetIsUtf8, BothSpellingsInAnyCase) {
  const struct {
    const char* codeset;
    bool utf8;
  } cases[] = {
      {"UTF-8", true},  {"utf-8", true}, {"UTF8", true},          {"utf8", true},
      {"ANSI_X3.4-1968", false},         {"ISO-8859-1", false},   {"UTF-16", false},
      {"UTF-8 ", false}, {"", false},    {nullptr, false},
  };
  // Streaming a null char pointer is undefined, hence the substitute text.
  for (const auto& c : cases) EXPECT_EQ(CodesetIsUtf8(c.codeset), c.utf8) << (c.codeset ? c.codeset : "null");
}

TEST(LocaleIsUtf8, FollowsTheCharacterSetOfTheLocaleSetNow) {
  // Copied, because a later setlocale call may overwrite the returned text.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_FALSE(LocaleIsUtf8());
  // Not every system has this locale; without it the positive check is skipped.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
    EXPECT_TRUE(LocaleIsUtf8());
  }
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace tollix
