// PC attributes as terminal colours and video attributes.
#include "console/cell_look.h"

#include <array>
#include <cstddef>

namespace tollix {

namespace {

// PC colours put blue in bit 0 and red in bit 2; the terminal's order is the other way round.
constexpr int TerminalColour(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2) | (pc & 8); }

// How light each PC colour looks on a standard VGA palette (0-255), to tell on a terminal without
// colour which cells had a light background behind darker text.
constexpr std::array<int, 16> kLightness = {0, 19, 100, 119, 51, 70, 101, 170, 85, 113, 186, 205, 135, 154, 235, 255};

}  // namespace

CellLook LookOf(uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      look.foreground = TerminalColour(foreground);
      look.background = TerminalColour(background);
      break;
    case ColourDepth::Eight:
      look.foreground = TerminalColour(foreground & 7);
      look.background = TerminalColour(background);
      look.bold = foreground >= 8;
      break;
    case ColourDepth::None:
      look.bold = foreground >= 8;
      look.reverse = kLightness[static_cast<size_t>(background)] > kLightness[static_cast<size_t>(foreground)];
      break;
  }
  return look;
}

}  // namespace tollix
