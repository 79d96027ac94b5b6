// The program's one loop: the six items, the month and day windows, and the reports they run.
#include "app/main_menu.h"

#include <span>

#include "app/quit.h"
#include "config/setup_screen.h"
#include "program/menu_picker.h"
#include "reports/builders.h"
#include "reports/viewer.h"

namespace tollix {

namespace {

constexpr char kUpArrow = 24;
constexpr char kDownArrow = 25;

template <size_t N>
std::span<const std::string> Items(const std::array<std::string, N>& list) {
  return std::span<const std::string>(list).subspan(1);  // entry 0 is unused
}

// "Gathering Data......" below the status line while the report is built, the report asked, the
// priced records' negative minutes left as 0 in the store, and the viewer.
void RunReport(ProgramState& state, const ReportRequest& request) {
  const ColourSet& c = state.display.colours;
  state.console.ClearBox(2, 1, 25, 80, c.normal);
  state.console.PutText(state.texts.gatheringText, 15, 30, c.normal);
  const Report report = BuildReport(SourcesOf(state), request);
  ZeroNegativeMinutes(state.ingest.store, report);
  ShowReport(state, report);
}

void RunForumsForMonth(ProgramState& state) {
  ChooseMonth(state, 6);
  if (state.menu.chosenMonth == 0) return;
  RunReport(state, {.kind = ReportKind::ForumsForMonth, .month = state.menu.chosenMonth});
}

void RunForumsForDay(ProgramState& state) {
  ChooseMonth(state, 7);
  if (state.menu.chosenMonth == 0) return;
  ChooseDay(state, 7);
  if (state.menu.chosenDay == 0) return;
  RunReport(state, {.kind = ReportKind::ForumsForDay, .month = state.menu.chosenMonth, .day = state.menu.chosenDay});
}

// A window of one item beside the menu: ENTER picks, ESC leaves with 0, any other key starts
// the window again at its first item.
void ChooseInWindow(ProgramState& state, std::span<const std::string> items, int row, int column, bool arrow,
                    int16_t& chosen) {
  for (;;) {
    chosen = 0;
    const ColourSet& c = state.display.colours;
    if (arrow) state.console.PutText(std::string(1, kDownArrow), row, 68, c.emphasis);
    const PickResult pick = MenuPicker(state.console, items, 1, static_cast<int>(items.size()),
                                       {.rows = 1, .columns = 1, .gap = 1, .top = row, .left = column,
                                        .itemAttribute = c.menuItem, .highlightAttribute = c.menuHighlight});
    state.menu.lastKey = pick.key;
    if (pick.key == KeyEsc) return;
    if (pick.key == KeyEnter) {
      chosen = static_cast<int16_t>(pick.choice);
      return;
    }
  }
}

}  // namespace

void MainMenu(ProgramState& state) {
  for (;;) {
    const ColourSet& c = state.display.colours;
    state.console.ClearBox(2, 1, 25, 80, c.normal);
    state.console.PutText(state.texts.menuPrompt, 3, 1, c.normal);
    state.console.PutText(std::string{kUpArrow, kDownArrow}, 3, 49, c.emphasis);
    const PickResult pick = MenuPicker(state.console, Items(state.texts.menuItems), 1, 6,
                                       {.rows = 6, .columns = 1, .gap = 1, .top = 5, .left = 26,
                                        .itemAttribute = c.menuItem, .highlightAttribute = c.menuHighlight});
    state.menu.lastKey = pick.key;
    const int choice = pick.key == KeyEsc ? 6 : pick.choice;
    switch (choice) {
      case 1: RunReport(state, {.kind = ReportKind::ForumsByYear}); break;
      case 2: RunForumsForMonth(state); break;
      case 3: RunForumsForDay(state); break;
      case 4: RunReport(state, {.kind = ReportKind::MonthsForYear}); break;
      case 5: ChangeSetup(state); break;
      default: Quit(state);
    }
  }
}

void ChooseMonth(ProgramState& state, int row) {
  ChooseInWindow(state, Items(state.texts.monthNames), row, 58, true, state.menu.chosenMonth);
}

void ChooseDay(ProgramState& state, int row) {
  ChooseInWindow(state, Items(state.texts.dayLabels), row, 63, false, state.menu.chosenDay);
}

}  // namespace tollix
