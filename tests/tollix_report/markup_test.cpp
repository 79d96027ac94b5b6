// The escaping of the pages' texts and the numbers of their drawings.
#include "tollix_report/markup.h"

#include <gtest/gtest.h>

namespace tollix {
namespace {

TEST(Markup, EveryCharacterWithAMeaningIsEscaped) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"<SCRIPT>", "&lt;SCRIPT&gt;"},
      {"A&B", "A&amp;B"},
      {"&amp;", "&amp;amp;"},  // an entity in a name is text too
      {"SAY\"HI", "SAY&quot;HI"},
      {"IT'S", "IT&#39;S"},
      {"]]>", "]]&gt;"},
      {"CAF\xC3\x89 \xE2\x98\xBA", "CAF\xC3\x89 \xE2\x98\xBA"},  // UTF-8 stays as it is
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Markup(c.text), c.escaped) << c.text;
}

TEST(Markup, HundredthsAsShortDecimals) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {{0, "0"}, {5, "0.05"}, {50, "0.5"}, {1200, "12"}, {12345, "123.45"}, {-5, "-0.05"}, {-1200, "-12"}};
  for (const auto& c : cases) EXPECT_EQ(Hundredths(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tollix
