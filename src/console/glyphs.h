// Which character the terminal shows for each code page 437 code.
#pragma once

#include <cstdint>

namespace tollix {

// The glyph shown for a code: its Unicode picture where the locale is UTF-8 and the picture takes
// one column, its ASCII stand-in otherwise. Depends on the current locale's character widths.
char32_t ShownGlyph(uint8_t code, bool utf8);

}  // namespace tollix
