// Colour sets and the message line.
#include "console/colour_set.h"

namespace tollix {

// Blanks the message line as well, so a message has to be set after the colours are selected.
void SelectColourSet(DisplayState& display, DisplayMode mode) {
  display.colours = mode == DisplayMode::Mono ? kMonoColours : kColorColours;
  display.messageLine.assign(kMessageLineLength, ' ');
}

// Builds a separate string first, so the message may itself be a view of messageLine.
void SetMessageLine(DisplayState& display, std::string_view message) {
  std::string line(message.substr(0, kMessageLineLength));
  line.resize(kMessageLineLength, ' ');
  display.messageLine = std::move(line);
}

}  // namespace tollix
