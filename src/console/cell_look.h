// How a PC attribute byte looks on a terminal of 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace tollix {

// How many colours the terminal can show.
enum class ColourDepth { None, Eight, Sixteen };

// How one PC attribute byte is shown. Colour numbers are in the terminal's order (1 red, 4 blue,
// as ANSI and curses number them); -1 when the terminal has no colour.
struct CellLook {
  int foreground = -1;  // 0-15
  int background = -1;  // 0-7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellLook&) const = default;
};

// With 16 colours each PC colour has its own; with 8 a bright foreground is its dark colour in
// bold; without colour a background lighter than the foreground is shown reversed and a bright
// foreground in bold. The blink bit blinks in every case.
CellLook LookOf(uint8_t attribute, ColourDepth depth);

}  // namespace tollix
