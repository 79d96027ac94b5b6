// Colour sets and the message line.
#include "console/colour_set.h"

namespace tollix {

void SelectColourSet(DisplayState& console, DisplayMode mode) {
  console.colours = mode == DisplayMode::Mono ? kMonoColours : kColorColours;
  console.messageLine.assign(kMessageLineLength, ' ');
}

void SetMessageLine(DisplayState& console, std::string_view message) {
  std::string line(message.substr(0, kMessageLineLength));
  line.resize(kMessageLineLength, ' ');
  console.messageLine = std::move(line);
}

}  // namespace tollix
