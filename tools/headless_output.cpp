// Screen and report texts of the headless driver.
#include "tools/headless_output.h"

#include <cstdio>

#include "console/cp437.h"

namespace tollix::tools {

std::string ScreenText(const Screen& screen, bool trimRight) {
  std::string out;
  // Room for every cell at its widest (three bytes: no glyph is beyond U+FFFF) and the line ends.
  out.reserve(static_cast<size_t>(kScreenRows) * (3 * kScreenColumns + 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    int lastNonBlank = 0;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const uint8_t code = screen.At(row, column)->character;
      if (code != ' ' && code != 0 && code != 255) lastNonBlank = column;
    }
    const int end = trimRight ? lastNonBlank : kScreenColumns;
    for (int column = 1; column <= end; ++column) AppendUtf8(out, Cp437ToUnicode(screen.At(row, column)->character));
    out += '\n';
  }
  return out;
}

std::string ScreenAttributes(const Screen& screen) {
  std::string out;
  char text[32];
  for (int row = 1; row <= kScreenRows; ++row) {
    std::snprintf(text, sizeof text, "row %2d:", row);
    out += text;
    int first = 1;
    for (int column = 2; column <= kScreenColumns + 1; ++column) {
      const uint8_t runAttribute = screen.At(row, first)->attribute;
      if (column <= kScreenColumns && screen.At(row, column)->attribute == runAttribute) continue;
      std::snprintf(text, sizeof text, " %d-%d=%02X", first, column - 1, runAttribute);
      out += text;
      first = column;
    }
    out += '\n';
  }
  std::snprintf(text, sizeof text, "cursor %d,%d %s\n", screen.cursorRow, screen.cursorColumn,
                screen.cursorVisible ? "shown" : "hidden");
  out += text;
  return out;
}

std::string ReportTotals(const ProgramState& state) {
  const Report& report = state.reports.report;
  std::string out;
  auto add = [&out](const ReportLine& line) {
    out.append(line.name.data(), line.name.size());
    for (const int64_t sum : {line.class1Minutes, line.class1Cost, line.class2Minutes, line.class2Cost,
                              line.totalMinutes, line.totalCost}) {
      out += '|';
      out += std::to_string(sum);
    }
    out += '\n';
  };
  for (int k = 1; k <= report.LastLine(); ++k) add(report.lines[static_cast<size_t>(k)]);
  add(report.totals());
  return out;
}

}  // namespace tollix::tools
