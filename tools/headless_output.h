// What the headless driver prints after a run: the screen as text, its attributes, and the sums
// of the yearly forum report.
#pragma once

#include <string>

#include "console/screen.h"
#include "program/program_state.h"

namespace tollix::tools {

// The 25 rows as UTF-8 lines, each cell's PC character shown by its glyph; with trimRight the
// blanks at the end of each row are left out.
std::string ScreenText(const Screen& screen, bool trimRight);

// Per row, the runs of equal attributes as "first-last=AA" in hex, then the cursor.
std::string ScreenAttributes(const Screen& screen);

// The lines of the yearly forum report on the state's records, forum table and setup (those the
// run ended with), one a line as "name|class1 min|class1 cost|class2 min|class2 cost|total min|
// total cost": lines 1 to the forum count, then the totals line. Minutes in tenths, costs in
// ten-thousandths of a dollar.
std::string ReportTotals(const ProgramState& state);

}  // namespace tollix::tools
