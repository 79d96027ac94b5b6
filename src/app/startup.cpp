// Start-up in its fixed order, then the main menu.
#include "app/startup.h"

#include <cstdio>

#include "config/setup_file.h"
#include "ingest/usage_store.h"
#include "app/main_menu.h"
#include "program/status_notice.h"

namespace tollix {

void FillStartValues(ProgramState& state) {
  const CalendarDate today = state.system.Today();
  char date[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", today.month % 100, today.day % 100, today.year % 10000);
  std::string title = std::string(date) + std::string(15, ' ') + state.texts.titleText;
  title.resize(75, ' ');
  state.texts.headingLines[heading::kPrintTitle] = title;
}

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
