// Start-up in its fixed order, then the main menu.
#include "app/startup.h"

#include <exception>

#include "app/load_screen.h"
#include "app/main_menu.h"
#include "config/setup_file.h"
#include "program/error_path.h"
#include "program/start_values.h"
#include "program/status_notice.h"

namespace tollix {

void FillStartValues(ProgramState& state) { FillPrintTitle(state.texts, state.system); }

void RunProgram(ProgramState& state) {
  FillStartValues(state);
  // The screen is cleared before the setup is read, so mono colours stand in until the setup's own
  // display mode is known.
  SelectColourSet(state.display, DisplayMode::Mono);
  state.console.ClearBox(1, 1, 25, 80, state.display.colours.normal);
  state.ingest.forums = ForumTable{};
  LoadOrCreateSetup(state);
  // Any display mode other than 'M' selects colour.
  SelectColourSet(state.display, state.setup.record.displayMode == 'M' ? DisplayMode::Mono : DisplayMode::Color);
  LoadUsage(state);
  // MainMenu does not return, so the run can end only by an exception.
  MainMenu(state);
}

int RunToExitStatus(ProgramState& state, const std::function<void()>& giveTerminalBack, std::FILE* errors) {
  constexpr int kInternalError = 1;
  try {
    RunProgram(state);
  } catch (const ProgramExit& exit) {
    // The program's normal end arrives here as an exception; giveTerminalBack is not called on
    // this path.
    return exit.status;
  } catch (const std::exception& e) {
    giveTerminalBack();
    std::fprintf(errors, "tollix: stopped by an internal error: %s\n", e.what());
  } catch (...) {
    giveTerminalBack();
    std::fputs("tollix: stopped by an internal error\n", errors);
  }
  // RunProgram never returns, so only the two internal-error handlers reach this line.
  return kInternalError;
}

}  // namespace tollix
