// The glyph shown for each code: its picture where the terminal can show it, else a stand-in.
#include "console/glyphs.h"

#include <cwchar>

#include "console/cp437.h"

namespace tollix {

char32_t ShownGlyph(uint8_t code, bool utf8) {
  if (utf8) {
    const char32_t glyph = Cp437ToUnicode(code);
    if (glyph < 0x80 || ::wcwidth(static_cast<wchar_t>(glyph)) == 1) return glyph;
  }
  return static_cast<char32_t>(static_cast<unsigned char>(Cp437ToAscii(code)));
}

}  // namespace tollix
