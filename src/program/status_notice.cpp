// Screen operations that read the program's texts.
#include "program/status_notice.h"

#include "console/prompts.h"

namespace tollix {

void SelectColourSet(ProgramState& state, DisplayMode mode) { SelectColourSet(state.display, mode); }

void DrawStatusLine(ProgramState& state) {
  const StatusLineTexts texts{state.texts.headingLines[1], state.texts.titleText, state.texts.titleColumn};
  DrawStatusLine(state.console, state.display, texts);
}

void ShowNotice(ProgramState& state) { ShowNotice(state.console, state.display); }

}  // namespace tollix
