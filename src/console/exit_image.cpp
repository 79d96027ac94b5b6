// The plain ANSI image of a screen.
#include "console/exit_image.h"

#include "console/cp437.h"
#include "console/glyphs.h"

namespace tollix {

namespace {

// Recursion emits the higher digits first, so 134 comes out as '1', '3', '4'. n must not be
// negative, since the remainder would then fall below '0'.
void AppendNumber(std::string& out, int n) {
  if (n >= 10) AppendNumber(out, n / 10);
  out.push_back(static_cast<char>('0' + n % 10));
}

void AppendSgr(std::string& out, const CellLook& look) {
  // The leading 0 resets everything, so nothing carries over from the previous look. A negative
  // colour adds no parameter and leaves the terminal's default.
  out += "\x1b[0";
  if (look.bold) out += ";1";
  if (look.blink) out += ";5";
  if (look.reverse) out += ";7";
  if (look.foreground >= 0) {
    out += ';';
    // Foregrounds 8 and up use the bright range: 4 gives 34, 12 gives 94.
    AppendNumber(out, look.foreground < 8 ? 30 + look.foreground : 90 + look.foreground - 8);
  }
  if (look.background >= 0) {
    out += ';';
    AppendNumber(out, 40 + look.background);
  }
  out += 'm';
}

void AppendCursorTo(std::string& out, int row, int column) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

}  // namespace

std::string PlainScreenBytes(const Screen& screen, ColourDepth depth, bool utf8) {
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  for (int row = 1; row <= kScreenRows; ++row) {
    // Addressing each row directly avoids relying on how the terminal wraps after column 80.
    AppendCursorTo(out, row, 1);
    // No 8-bit attribute equals -1, so each row's first cell sets its look.
    int lastAttribute = -1;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = *screen.At(row, column);
      if (cell.attribute != lastAttribute) {
        AppendSgr(out, LookOf(cell.attribute, depth));
        lastAttribute = cell.attribute;
      }
      AppendUtf8(out, ShownGlyph(cell.character, utf8));
    }
  }
  out += "\x1b[0m";
  AppendCursorTo(out, 24, 1);
  return out;
}

}  // namespace tollix
