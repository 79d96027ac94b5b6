// The status line on row 1 and the notice prompt on row 25.
#pragma once

#include <string_view>

#include "console/colour_set.h"
#include "console/console.h"

namespace tollix {

// What row 1 shows besides the console's own count and limit texts.
struct StatusLineTexts {
  std::string_view lineTemplate;  // "# Recs=   ...   Limit=nnnnn"
  std::string_view title;
  int titleColumn;
};

// Clears the whole screen and draws row 1.
void DrawStatusLine(Console& console, const DisplayState& state, const StatusLineTexts& texts);

// Shows the message line on row 25 with " [ENTER] " and " to Continue ...", beeps, discards
// typed-ahead keys, waits for any key and clears row 25.
void ShowNotice(Console& console, const DisplayState& state);

}  // namespace tollix
