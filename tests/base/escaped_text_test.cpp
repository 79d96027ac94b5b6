// Command-line text repeated in a message: what is escaped, in a UTF-8 locale and in another.
#include "base/escaped_text.h"

#include <string>

#include <gtest/gtest.h>

namespace tollix {
namespace {

TEST(EscapedText, ControlBytesAndWhatMakesNoCharacter) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    const char* utf8;   // as shown in a UTF-8 locale
    const char* other;  // and in an 8-bit one
  } cases[] = {
      {"logs", "logs", "logs"},
      {"", "", ""},
      {"a b~", "a b~", "a b~"},
      {"\x1b[2J", "\\033[2J", "\\033[2J"},
      {"a\tb\nc\rd\be\af\vg\fh", "a\\tb\\nc\\rd\\be\\af\\vg\\fh", "a\\tb\\nc\\rd\\be\\af\\vg\\fh"},
      {"back\\slash", "back\\\\slash", "back\\\\slash"},
      {"nul\0byte"s, "nul\\000byte", "nul\\000byte"},
      {"\x01\x1f\x7f", "\\001\\037\\177", "\\001\\037\\177"},
      // Characters of UTF-8 stay; in an 8-bit locale their bytes of 0xA0 up stay, those below
      // (C1 controls there) are escaped.
      {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
      {"\xe2\x82\xac", "\xe2\x82\xac", "\xe2\\202\xac"},
      {"\xf0\x9f\x93\x81", "\xf0\x9f\x93\x81", "\xf0\\237\\223\\201"},
      // The C1 controls written in UTF-8 (CSI is U+009B), and lone bytes.
      {"\xc2\x9b" "2J", "\\302\\2332J", "\xc2\\2332J"},
      {"\x9b" "2J", "\\2332J", "\\2332J"},
      {"caf\xe9", "caf\\351", "caf\xe9"},
      // Malformed UTF-8: overlong forms, surrogates, beyond U+10FFFF, cut short.
      {"\xc0\xaf", "\\300\\257", "\xc0\xaf"},
      {"\xe0\x80\xaf", "\\340\\200\\257", "\xe0\\200\xaf"},
      {"\xed\xa0\x80", "\\355\\240\\200", "\xed\xa0\\200"},
      {"\xf4\x90\x80\x80", "\\364\\220\\200\\200", "\xf4\\220\\200\\200"},
      {"\xe2\x82", "\\342\\202", "\xe2\\202"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EscapedText(c.text, true), c.utf8);
    EXPECT_EQ(EscapedText(c.text, false), c.other);
  }
}

}  // namespace
}  // namespace tollix
