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

inline constexpr ColourSet kMonoColours{0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x70};
inline constexpr ColourSet kColorColours{0x13, 0x1B, 0x30, 0x40, 0x03, 0x30};

inline constexpr size_t kMessageLineLength = 54;

// The console's members of the program state.
struct DisplayState {
  ColourSet colours = kMonoColours;
  std::string messageLine = std::string(kMessageLineLength, ' ');  // the notice prompt's message
  std::string countText;  // record count on row 1, column 8
  std::string limitText;  // record limit on row 1, column 75
};

// Fills the colour set from the mode's column and resets the message line to 54 blanks.
void SelectColourSet(DisplayState& console, DisplayMode mode);

// Puts a message into the message line from the left: padded with blanks or cut at 54.
void SetMessageLine(DisplayState& console, std::string_view message);

}  // namespace tollix
