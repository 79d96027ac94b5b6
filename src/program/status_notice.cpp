// The status line and the notice prompt.
#include "program/status_notice.h"

namespace tollix {

// Paints the fixed rows from the display state. In DrawStatusLine the order matters: the template
// goes down first, and the title, limit and count are written over it.
void DrawStatusLine(ProgramState& state) {
  Console& console = state.console;
  const DisplayState& display = state.display;
  const ColourSet& c = display.colours;
  console.ClearBox(1, 1, 25, 80, c.normal);
  console.PutText(state.texts.headingLines[heading::kStatusTemplate], 1, 1, c.normal);
  console.PutText(state.texts.titleText, 1, state.texts.titleColumn, c.inverse);
  console.PutText(display.limitText, 1, 75, c.emphasis);
  // Column 8 follows the seven characters of "# Recs=".
  console.PutText(display.countText, 1, 8, c.emphasis);
}

void ShowNotice(ProgramState& state) {
  Console& console = state.console;
  const ColourSet& c = state.display.colours;
  console.PutText(state.display.messageLine, 25, 1, c.alert);
  console.PutText(" [ENTER] ", 25, 55, c.inverse);
  console.PutText(" to Continue ...", 25, 64, c.emphasis);
  // Shown before the wait, so that the prompt is visible while the program blocks.
  console.Show();
  console.Beep();
  console.WaitKey();
  console.ClearBox(25, 1, 25, 80, c.normal);
}

}  // namespace tollix
