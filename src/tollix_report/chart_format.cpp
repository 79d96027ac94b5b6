// The chart format: a bar of the dollars of each line of a built report.
#include <algorithm>

#include "console/cp437.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/report_values.h"
#include "reports/report_label.h"

namespace tollix {

namespace {

constexpr size_t kNameWidth = 8;
constexpr int kNarrowestBar = 10;  // below this a bar tells nothing; the line is then wider than asked
constexpr int kWidestChart = 1000;
constexpr char32_t kFullBlock = U'\u2588';
// U+2589 to U+258F: seven eighths down to one eighth of a cell, filled from the left.
constexpr char32_t kEighths[8] = {0, U'\u258F', U'\u258E', U'\u258D', U'\u258C', U'\u258B', U'\u258A', U'\u2589'};

uint64_t Cents(int64_t cost) { return static_cast<uint64_t>(CentsOf(cost)); }

// The name padded to eight glyphs: each byte of a name is one glyph of the PC character set.
std::string PaddedName(const Name8& name) {
  size_t glyphs = name.size();
  while (glyphs > 0 && name[glyphs - 1] == ' ') --glyphs;
  std::string text = NameText(name);
  text.append(kNameWidth - glyphs, ' ');
  return text;
}

// A bar of `units` eighths (UTF-8) or cells ("#").
std::string Bar(uint64_t units, bool utf8) {
  if (!utf8) return std::string(units, '#');
  std::string bar;
  for (uint64_t i = 0; i < units / 8; ++i) AppendUtf8(bar, kFullBlock);
  if (units % 8 != 0) AppendUtf8(bar, kEighths[units % 8]);
  return bar;
}

}  // namespace

// The period label when the screen shows one; then one line per report line: its name, a bar of
// its total dollars scaled to the largest, and the amount; the totals line last, its amount alone.
std::string ChartReport(const FormatInput& input) {
  const ChartLook& look = input.look;
  const std::vector<const ReportLine*> lines = ShownLines(input.report, input.zeros);
  uint64_t largest = 0;
  size_t amountWidth = 0;
  for (const ReportLine* line : lines) {
    largest = std::max(largest, Cents(line->totalCost));
    amountWidth = std::max(amountWidth, DollarsText(line->totalCost).size());
  }
  // The name, a blank, the bar, a blank and the amount fill the width.
  const int barCells = std::max(kNarrowestBar, std::min(look.width, kWidestChart) - static_cast<int>(kNameWidth + 2 + amountWidth));
  const uint64_t unitsPerCell = look.utf8 ? 8 : 1;
  const uint64_t fullUnits = static_cast<uint64_t>(barCells) * unitsPerCell;

  std::string chart;
  if (const std::string_view label = ScreenLabel(input.report); !label.empty()) chart += Cp437ToUtf8(label) + "\n";
  for (const ReportLine* line : lines) {
    // Rounded to the nearest unit; the largest amount fills the whole bar.
    const uint64_t units = largest == 0 ? 0 : (2 * Cents(line->totalCost) * fullUnits + largest) / (2 * largest);
    chart += PaddedName(line->name) + " " + Bar(units, look.utf8) + " " + DollarsText(line->totalCost) + "\n";
  }
  chart += std::string("Total") + std::string(kNameWidth - 5, ' ') + " " + DollarsText(input.report.totals().totalCost) + "\n";
  return chart;
}

}  // namespace tollix
