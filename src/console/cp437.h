// The PC character set (code page 437) on a modern terminal: each code's Unicode glyph, its plain
// ASCII stand-in for terminals without UTF-8, and the way back from a typed character.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tollix {

// The glyph a PC screen shows for the code: 1-31 and 127 are pictures (24 is U+2191), not control
// codes; 0 is a blank and 255 a no-break space.
char32_t Cp437ToUnicode(uint8_t code);

// A printable ASCII character that stands for the code where UTF-8 is not available: the
// character itself for 32-126, '^' 'v' '>' '<' for arrows, '+' '-' '|' '=' for box drawing, the
// base letter for accented letters, '?' for the rest.
char Cp437ToAscii(uint8_t code);

// The code whose glyph is the character, for typed characters; none when the set lacks it.
// A few look-alikes (Greek beta, micro sign, ohm sign) give the code of the glyph they match.
std::optional<uint8_t> UnicodeToCp437(char32_t character);

// Appends the UTF-8 form of the character.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace tollix
