// Status line and notice prompt.
#include "console/prompts.h"

namespace tollix {

void DrawStatusLine(Console& console, const DisplayState& state, const StatusLineTexts& texts) {
  const ColourSet& c = state.colours;
  console.ClearBox(1, 1, 25, 80, c.normal);
  // The template goes down before the title, limit and count, which overwrite parts of it.
  console.PutText(texts.lineTemplate, 1, 1, c.normal);
  console.PutText(texts.title, 1, texts.titleColumn, c.inverse);
  console.PutText(state.limitText, 1, 75, c.emphasis);
  console.PutText(state.countText, 1, 8, c.emphasis);
}

void ShowNotice(Console& console, const DisplayState& state) {
  const ColourSet& c = state.colours;
  console.PutText(state.messageLine, 25, 1, c.alert);
  // The nine characters fill columns 55 to 63, so the next text starts at 64. A message longer
  // than 54 characters loses its tail here.
  console.PutText(" [ENTER] ", 25, 55, c.inverse);
  console.PutText(" to Continue ...", 25, 64, c.emphasis);
  console.Show();
  console.Beep();
  console.WaitKey();
  console.ClearBox(25, 1, 25, 80, c.normal);
}

}  // namespace tollix
