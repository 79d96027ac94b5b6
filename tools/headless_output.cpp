// Screen and report texts of the headless driver.
#include "tools/headless_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/cp437.h"
#include "reports/builders.h"

namespace tollix::tools {

std::string ScreenText(const Screen& screen, bool trimRight) {
  // Each code's UTF-8 bytes, made once.
  struct Utf8Glyph {
    char bytes[4];
    uint8_t size;
  };
  // Built on the first call and kept for later ones. The array starts zeroed, so the bytes past a
  // glyph's size are defined when all four are copied.
  static const std::array<Utf8Glyph, 256> kGlyphs = [] {
    std::array<Utf8Glyph, 256> glyphs{};
    for (size_t code = 0; code < glyphs.size(); ++code) {
      std::string bytes;
      AppendUtf8(bytes, Cp437ToUnicode(static_cast<uint8_t>(code)));
      glyphs[code].size = static_cast<uint8_t>(std::min(bytes.size(), sizeof glyphs[code].bytes));
      std::copy_n(bytes.begin(), glyphs[code].size, glyphs[code].bytes);
    }
    return glyphs;
  }();
  // Room for every cell at the widest a glyph can be and the line ends: each glyph's four bytes
  // are copied whole and the text goes on by its size.
  constexpr size_t kGlyphRoom = sizeof(Utf8Glyph::bytes);
  // A glyph of 3 bytes is copied as 4 but moves the position by 3, so the next glyph or the line
  // end overwrites the spare byte. Sizing each cell for 4 bytes keeps even the last copy inside
  // the string.
  std::string out(static_cast<size_t>(kScreenRows) * (kGlyphRoom * kScreenColumns + 1), '\0');
  char* at = out.data();
  for (size_t row = 0; row < static_cast<size_t>(kScreenRows); ++row) {
    const Cell* const cells = &screen.cells[row * kScreenColumns];
    // One past the last column to print. Codes 0 and 255 count as blanks like the space; a row of
    // nothing else comes down to 0 and prints as a bare line end.
    size_t end = kScreenColumns;
    if (trimRight) {
      while (end > 0 && (cells[end - 1].character == ' ' || cells[end - 1].character == 0 || cells[end - 1].character == 255)) --end;
    }
    for (size_t column = 0; column < end; ++column) {
      const Utf8Glyph& glyph = kGlyphs[cells[column].character];
      std::memcpy(at, glyph.bytes, sizeof glyph.bytes);
      at += glyph.size;
    }
    *at++ = '\n';
  }
  // Cuts off the room that narrower glyphs and trimmed rows left unused.
  out.resize(static_cast<size_t>(at - out.data()));
  return out;
}

std::string ScreenAttributes(const Screen& screen) {
  std::string out;
  char text[32];
  for (int row = 1; row <= kScreenRows; ++row) {
    std::snprintf(text, sizeof text, "row %2d:", row);
    out += text;
    int first = 1;
    // Goes one column past the row so that the last run is closed by the same code as the others.
    // If columns 1-10 hold 07 and the rest 1F, column 11 writes " 1-10=07" and the extra step
    // writes the second run.
    for (int column = 2; column <= kScreenColumns + 1; ++column) {
      const uint8_t runAttribute = screen.At(row, first)->attribute;
      // The column test must come first: it keeps At from being asked for the column past the end.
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

// The report is built afresh from the state, whatever the screen shows. Sums are printed as raw
// integers, so 12.5 minutes appear as 125.
std::string ReportTotals(const ProgramState& state) {
  const Report report = BuildForumsByYear(SourcesOf(state));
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
  // Lines count from 1, so index 0 is passed over; with no forum lines only the totals are
  // written.
  for (int k = 1; k <= report.LastLine(); ++k) add(report.lines[static_cast<size_t>(k)]);
  add(report.totals());
  return out;
}

}  // namespace tollix::tools
