// A built report as a bar chart of the dollars of each line.
#pragma once

#include <string>

#include "program/program_state.h"

namespace tollix {

struct ChartLook {
  int width = 80;     // the columns a chart line may fill
  bool utf8 = false;  // bars of eighth blocks; of "#" otherwise
};

// The period label when the screen shows one; then one line per report line: its name, a bar of
// its total dollars scaled to the largest, and the amount; the totals line last, its amount alone.
std::string ChartReport(const ProgramState& state, const ChartLook& look);

}  // namespace tollix
