// The chart of a page as SVG: bars or columns of dollars, each split into its series, on a scale
// of round dollar steps, with a legend and an optional line across for a limit.
#include <algorithm>
#include <cmath>
#include <span>

#include "tollix_report/markup.h"
#include "tollix_report/page.h"
#include "tollix_report/report_values.h"

namespace tollix {

namespace {

// The drawing's room, in pixels of its viewBox: as wide as a phone shows it without scaling it
// much, and as a desktop page shows it beside the table.
constexpr int kWidth = 420;
constexpr int kMargin = 12;
constexpr int kLegendRow = 22;
// Bars: the names right-aligned up to the end of their room (eight glyphs of the monospace face,
// or as many as the chart gives them), the plot after them, the amount after each bar's end.
constexpr int kBarsRight = kWidth - 70;
constexpr int kRowHeight = 24;
constexpr int kBarThickness = 16;
// Columns: the scale's labels right-aligned up to kScaleRight, the plot after them.
constexpr int kScaleRight = 46;
constexpr int kColumnsLeft = 54;
constexpr int kColumnsRight = kWidth - kMargin;
constexpr int kColumnsHeight = 220;
constexpr int kNameGlyph = 8;  // the width of a glyph of the names' monospace face, and then some
int NameRight(const Chart& chart) { return kMargin + kNameGlyph * std::max(chart.labelGlyphs, 1); }
int BarsLeft(const Chart& chart) { return NameRight(chart) + 8; }
constexpr int kCostPerCent = 100;      // costs are ten-thousandths of a dollar
// The most bars a picture of a page holds: a part that a printed page holds whole.
constexpr size_t kBarsPerPart = 30;

// The chart's own styles, within it so that the standalone document looks as the page does: the
// reader's dark scheme on a screen, the light one on paper.
constexpr const char* kChartStyle =
    ".tollix-chart{color:#1f2328}"
    ".tollix-chart .bg{fill:#ffffff;stroke:#d0d7de}"
    ".tollix-chart text{fill:currentColor;font:13px system-ui,-apple-system,'Segoe UI',sans-serif}"
    ".tollix-chart .name{font:13px ui-monospace,'DejaVu Sans Mono',Menlo,Consolas,monospace}"
    ".tollix-chart .amount{font-variant-numeric:tabular-nums}"
    ".tollix-chart .grid{stroke:#d8dee4;stroke-width:1}"
    ".tollix-chart .axis{stroke:#6e7781;stroke-width:1}"
    ".tollix-chart .part-1{fill:#2f63c8}"
    ".tollix-chart .part-2{fill:#c05f00}"
    ".tollix-chart .part-3{fill:#2e8540}"
    ".tollix-chart .mark{stroke:#b3261e;stroke-width:2;stroke-dasharray:6 4}"
    // The limit's label stands out from the columns it crosses on a halo of the background.
    ".tollix-chart .mark-label{fill:#b3261e;font-weight:600;paint-order:stroke;stroke:#ffffff;stroke-width:4px;"
    "stroke-linejoin:round}"
    "@media screen and (prefers-color-scheme:dark){"
    ".tollix-chart{color:#e6edf3}"
    ".tollix-chart .bg{fill:#161b22;stroke:#30363d}"
    ".tollix-chart .grid{stroke:#30363d}"
    ".tollix-chart .axis{stroke:#8b949e}"
    ".tollix-chart .part-1{fill:#6f9cf5}"
    ".tollix-chart .part-2{fill:#f0a04b}"
    ".tollix-chart .part-3{fill:#56d364}"
    ".tollix-chart .mark{stroke:#ff7b72}"
    ".tollix-chart .mark-label{fill:#ff7b72;stroke:#161b22}}";

int64_t Whole(const ChartItem& item) {
  int64_t sum = 0;
  for (int64_t part : item.parts) sum += std::max<int64_t>(part, 0);
  return sum;
}

// The scale: steps of 1, 2 or 5 times a power of ten cents, about four of them up to the largest.
struct Scale {
  int64_t stepCents = 100;
  int64_t topCents = 100;  // the last step, at or above every item and the mark
};
Scale ScaleFor(int64_t largestCost) {
  const int64_t largestCents = (std::max<int64_t>(largestCost, 0) + kCostPerCent - 1) / kCostPerCent;
  Scale scale;
  if (largestCents == 0) return scale;
  const int64_t wanted = (largestCents + 3) / 4;
  scale.stepCents = 0;
  for (int64_t magnitude = 1; scale.stepCents == 0; magnitude *= 10) {
    for (int64_t multiple : {1, 2, 5}) {
      if (scale.stepCents == 0 && multiple * magnitude >= wanted) scale.stepCents = multiple * magnitude;
    }
    if (magnitude > INT64_MAX / 100) scale.stepCents = magnitude;  // never reached by a sum of costs
  }
  scale.topCents = (largestCents + scale.stepCents - 1) / scale.stepCents * scale.stepCents;
  return scale;
}

// "$10" for a scale of whole dollars, "$0.50" for one of cents.
std::string ScaleText(int64_t cents, bool wholeDollars) {
  std::string text = "$" + DollarsText(cents * kCostPerCent);
  if (wholeDollars) text.erase(text.size() - 3);
  return text;
}

// A cost's length along the scale, in hundredths of a pixel.
int64_t Length(int64_t cost, int64_t topCents, int pixels) {
  const long double share = static_cast<long double>(std::max<int64_t>(cost, 0)) /
                            (static_cast<long double>(topCents) * kCostPerCent);
  return std::llround(share * pixels * 100);
}

std::string At(int64_t hundredths) { return Hundredths(hundredths); }
std::string Px(int pixels) { return std::to_string(pixels); }

// A rough width of a text of the 13-pixel face, to place the legend's entries.
int TextWidth(const std::string& utf8) { return static_cast<int>(Utf8Glyphs(utf8)) * 7; }

// The legend from the top left, wrapped at the chart's width; its height.
int AppendLegend(std::string& svg, const Chart& chart) {
  int x = kMargin;
  int y = kMargin;
  for (size_t s = 0; s < chart.series.size(); ++s) {
    const int width = 18 + TextWidth(chart.series[s]);
    if (x > kMargin && x + width > kWidth - kMargin) {
      x = kMargin;
      y += kLegendRow;
    }
    svg += "<g class=\"legend\"><rect class=\"part-" + std::to_string(s + 1) + "\" x=\"" + Px(x) + "\" y=\"" +
           Px(y) + "\" width=\"12\" height=\"12\" rx=\"2\"/><text x=\"" + Px(x + 18) + "\" y=\"" + Px(y + 10) +
           "\">" + Markup(chart.series[s]) + "</text></g>";
    x += width + 24;
  }
  return chart.series.empty() ? kMargin : y + kLegendRow;
}

std::string ItemTitle(const ChartItem& item) { return "<title>" + Markup(item.summary) + "</title>"; }

// Bars from the left, one a row; the scale along the bottom.
std::string BarsBody(const Chart& chart, std::span<const ChartItem> items, const Scale& scale, int top, int& height) {
  std::string svg;
  const int barsLeft = BarsLeft(chart);
  const int plot = kBarsRight - barsLeft;
  const int rowsBottom = top + static_cast<int>(items.size()) * kRowHeight;
  const bool whole = scale.stepCents % kCostPerCent == 0;
  for (int64_t cents = 0; cents <= scale.topCents; cents += scale.stepCents) {
    const int64_t x = barsLeft * 100 + Length(cents * kCostPerCent, scale.topCents, plot);
    svg += "<line class=\"" + std::string(cents == 0 ? "axis" : "grid") + "\" x1=\"" + At(x) + "\" y1=\"" +
           Px(top - 4) + "\" x2=\"" + At(x) + "\" y2=\"" + Px(rowsBottom + 2) + "\"/>";
    svg += "<text class=\"scale\" x=\"" + At(x) + "\" y=\"" + Px(rowsBottom + 18) + "\" text-anchor=\"middle\">" +
           ScaleText(cents, whole) + "</text>";
  }
  int y = top;
  for (const ChartItem& item : items) {
    const int barTop = y + (kRowHeight - kBarThickness) / 2;
    svg += "<g class=\"item\">" + ItemTitle(item);
    svg += "<text class=\"name\" x=\"" + Px(NameRight(chart)) + "\" y=\"" + Px(barTop + 12) + "\" text-anchor=\"end\">" +
           Markup(item.label) + "</text>";
    int64_t x = barsLeft * 100;
    int64_t sum = 0;
    for (size_t p = 0; p < item.parts.size(); ++p) {
      // Each part ends where the parts so far end, so that the bar's length is its whole cost.
      sum += std::max<int64_t>(item.parts[p], 0);
      const int64_t end = barsLeft * 100 + Length(sum, scale.topCents, plot);
      if (end > x) {
        svg += "<rect class=\"part-" + std::to_string(p + 1) + "\" x=\"" + At(x) + "\" y=\"" + Px(barTop) +
               "\" width=\"" + At(end - x) + "\" height=\"" + Px(kBarThickness) + "\"/>";
      }
      x = std::max(x, end);
    }
    svg += "<text class=\"amount\" x=\"" + At(x + 600) + "\" y=\"" + Px(barTop + 12) + "\">$" +
           DollarsText(Whole(item)) + (item.note.empty() ? "" : " " + Markup(item.note)) + "</text></g>";
    y += kRowHeight;
  }
  height = rowsBottom + 28;
  if (chart.mark) {
    const int64_t x = barsLeft * 100 + Length(*chart.mark, scale.topCents, plot);
    svg += "<line class=\"mark\" x1=\"" + At(x) + "\" y1=\"" + Px(top - 6) + "\" x2=\"" + At(x) + "\" y2=\"" +
           Px(rowsBottom + 4) + "\"/><text class=\"mark-label\" x=\"" + At(x) + "\" y=\"" + Px(rowsBottom + 36) +
           "\" text-anchor=\"middle\">" + Markup(chart.markLabel) + "</text>";
    height += 18;
  }
  return svg;
}

// Columns from the bottom, side by side; the scale up the left.
std::string ColumnsBody(const Chart& chart, std::span<const ChartItem> items, const Scale& scale, int top,
                        int& height) {
  std::string svg;
  const int plotTop = top + 8;
  const int plotBottom = plotTop + kColumnsHeight;
  const bool whole = scale.stepCents % kCostPerCent == 0;
  for (int64_t cents = 0; cents <= scale.topCents; cents += scale.stepCents) {
    const int64_t y = plotBottom * 100 - Length(cents * kCostPerCent, scale.topCents, kColumnsHeight);
    svg += "<line class=\"" + std::string(cents == 0 ? "axis" : "grid") + "\" x1=\"" + Px(kColumnsLeft - 4) +
           "\" y1=\"" + At(y) + "\" x2=\"" + Px(kColumnsRight) + "\" y2=\"" + At(y) + "\"/>";
    svg += "<text class=\"scale\" x=\"" + Px(kScaleRight) + "\" y=\"" + At(y + 400) + "\" text-anchor=\"end\">" +
           ScaleText(cents, whole) + "</text>";
  }
  const int64_t count = static_cast<int64_t>(items.size());
  const int64_t slot = count == 0 ? 0 : (kColumnsRight - kColumnsLeft) * 100 / count;
  // Labels stand upright while the widest fits its slot, else they are turned.
  int widest = 0;
  for (const ChartItem& item : items) widest = std::max(widest, static_cast<int>(Utf8Glyphs(item.label)));
  const bool turned = (widest * kNameGlyph + 4) * int64_t{100} > slot;
  const int64_t thickness = slot * 64 / 100;
  for (int64_t i = 0; i < count; ++i) {
    const ChartItem& item = items[static_cast<size_t>(i)];
    const int64_t left = kColumnsLeft * 100 + i * slot + (slot - thickness) / 2;
    const int64_t centre = kColumnsLeft * 100 + i * slot + slot / 2;
    svg += "<g class=\"item\">" + ItemTitle(item);
    int64_t y = plotBottom * 100;
    int64_t sum = 0;
    for (size_t p = 0; p < item.parts.size(); ++p) {
      sum += std::max<int64_t>(item.parts[p], 0);
      const int64_t end = plotBottom * 100 - Length(sum, scale.topCents, kColumnsHeight);
      if (end < y) {
        svg += "<rect class=\"part-" + std::to_string(p + 1) + "\" x=\"" + At(left) + "\" y=\"" + At(end) +
               "\" width=\"" + At(thickness) + "\" height=\"" + At(y - end) + "\"/>";
      }
      y = std::min(y, end);
    }
    if (turned) {
      svg += "<text class=\"name\" x=\"" + At(centre) + "\" y=\"" + Px(plotBottom + 14) +
             "\" text-anchor=\"end\" transform=\"rotate(-50 " + At(centre) + " " + Px(plotBottom + 14) + ")\">" +
             Markup(item.label) + "</text>";
    } else {
      svg += "<text class=\"name\" x=\"" + At(centre) + "\" y=\"" + Px(plotBottom + 18) +
             "\" text-anchor=\"middle\">" + Markup(item.label) + "</text>";
    }
    svg += "</g>";
  }
  height = plotBottom + (turned ? 72 : 30);
  if (chart.mark) {
    const int64_t y = plotBottom * 100 - Length(*chart.mark, scale.topCents, kColumnsHeight);
    svg += "<line class=\"mark\" x1=\"" + Px(kColumnsLeft - 4) + "\" y1=\"" + At(y) + "\" x2=\"" +
           Px(kColumnsRight) + "\" y2=\"" + At(y) + "\"/><text class=\"mark-label\" x=\"" + Px(kColumnsRight) +
           "\" y=\"" + At(y - 500) + "\" text-anchor=\"end\">" + Markup(chart.markLabel) + "</text>";
  }
  return svg;
}

Scale ScaleOf(const Chart& chart) {
  int64_t largest = chart.mark ? *chart.mark : 0;
  for (const ChartItem& item : chart.items) largest = std::max(largest, Whole(item));
  return ScaleFor(largest);
}

// One picture of the chart's items from `first` on, `count` of them, on the scale of all of
// them: the whole chart, or one part of it (number of parts); the first part holds the styles.
std::string Svg(const Chart& chart, const Scale& scale, size_t first, size_t count, size_t number, size_t parts) {
  const std::span<const ChartItem> items = std::span(chart.items).subspan(first, count);
  std::string legend;
  const int top = AppendLegend(legend, chart) + 6;
  int height = top;
  std::string body = chart.shape == ChartShape::Bars ? BarsBody(chart, items, scale, top, height)
                                                     : ColumnsBody(chart, items, scale, top, height);
  if (chart.items.empty()) {
    body += "<text x=\"" + Px(kWidth / 2) + "\" y=\"" + Px(top + 20) + "\" text-anchor=\"middle\">" +
            "No dollars to show</text>";
  }
  const std::string suffix = parts == 1 ? std::string() : "-" + std::to_string(number);
  std::string title = chart.title;
  std::string description = chart.description;
  if (parts > 1) {
    title += " (" + std::to_string(number) + " of " + std::to_string(parts) + ")";
    if (number > 1) description = "The chart goes on: " + items.front().label + " to " + items.back().label + ".";
  }
  std::string svg;
  svg.reserve(body.size() + 4096);
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tollix-chart\" viewBox=\"0 0 " + Px(kWidth) + " " +
         Px(height) + "\" width=\"" + Px(kWidth) + "\" height=\"" + Px(height) +
         "\" role=\"img\" aria-labelledby=\"chart-title" + suffix + " chart-description" + suffix + "\">";
  svg += "<title id=\"chart-title" + suffix + "\">" + Markup(title) + "</title>";
  svg += "<desc id=\"chart-description" + suffix + "\">" + Markup(description) + "</desc>";
  if (number == 1) {
    svg += "<style>";
    svg += kChartStyle;
    svg += "</style>";
  }
  svg += "<rect class=\"bg\" x=\"0.5\" y=\"0.5\" width=\"" + Px(kWidth - 1) + "\" height=\"" + Px(height - 1) +
         "\" rx=\"6\"/>";
  svg += legend;
  svg += body;
  svg += "</svg>";
  return svg;
}

}  // namespace

std::vector<std::string> SvgChartParts(const Chart& chart) {
  const Scale scale = ScaleOf(chart);
  const size_t count = chart.items.size();
  if (chart.shape != ChartShape::Bars || count <= kBarsPerPart) return {Svg(chart, scale, 0, count, 1, 1)};
  // The bars shared out evenly, so that the last part is no stub.
  const size_t each = (count + (count + kBarsPerPart - 1) / kBarsPerPart - 1) / ((count + kBarsPerPart - 1) / kBarsPerPart);
  const size_t parts = (count + each - 1) / each;
  std::vector<std::string> pictures;
  for (size_t first = 0; first < count; first += each) {
    pictures.push_back(Svg(chart, scale, first, std::min(each, count - first), pictures.size() + 1, parts));
  }
  return pictures;
}

std::string SvgDocument(const Chart& chart) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         Svg(chart, ScaleOf(chart), 0, chart.items.size(), 1, 1) + "\n";
}

}  // namespace tollix
