// Start-up in its fixed order, then the main menu.
#include "app/startup.h"

#include "app/main_menu.h"
#include "config/setup_file.h"
#include "ingest/usage_store.h"
#include "program/start_values.h"
#include "program/status_notice.h"

namespace tollix {

void FillStartValues(ProgramState& state) { FillPrintTitle(state); }

void RunProgram(ProgramState& state) {
  FillStartValues(state);
  SelectColourSet(state.display, DisplayMode::Mono);
  state.console.ClearBox(1, 1, 25, 80, state.display.colours.normal);
  state.ingest.forums = ForumTable{};
  LoadOrCreateSetup(state);
  SelectColourSet(state.display, state.setup.record.displayMode == 'M' ? DisplayMode::Mono : DisplayMode::Color);
  LoadUsage(state);
  MainMenu(state);
}

}  // namespace tollix
