// The six screen attributes of the program, in their Mono and Color forms, and the screen texts
// that the status line and the notice prompt show.
#pragma once

#include <cstdint>
#include <string>

namespace tollix {

enum class DisplayMode { Mono, Color };

struct ColourSet {
  uint8_t normal;
  uint8_t emphasis;
  uint8_t inverse;
  uint8_t alert;
  uint8_t menuItem;
  uint8_t menuHighlight;
  bool operator==(const ColourSet&) const = default;
};

inline constexpr ColourSet kMonoColours{
    .normal = 0x07, .emphasis = 0x0F, .inverse = 0x70, .alert = 0x0F, .menuItem = 0x0F, .menuHighlight = 0x70};
inline constexpr ColourSet kColorColours{
    .normal = 0x13, .emphasis = 0x1B, .inverse = 0x30, .alert = 0x40, .menuItem = 0x03, .menuHighlight = 0x30};

inline constexpr size_t kMessageLineLength = 54;

// What the display shows besides the screens themselves: the colours in force, the notice
// prompt's message and the two texts of the status line.
struct DisplayState {
  ColourSet colours = kMonoColours;
  std::string messageLine = std::string(kMessageLineLength, ' ');  // the notice prompt's message
  std::string countText;  // record count on row 1, column 8
  std::string limitText;  // record limit on row 1, column 75
};

// Fills the colour set from the mode's column and resets the message line to 54 blanks.
void SelectColourSet(DisplayState& display, DisplayMode mode);

// Puts a message into the message line from the left: padded with blanks or cut at 54.
void SetMessageLine(DisplayState& display, std::string_view message);

}  // namespace tollix
