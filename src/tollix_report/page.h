// A report as a page for people: its facts, its table and its chart as plain values, which
// HtmlPage writes as one self-contained HTML page and SvgDocument as the chart alone. Each kind
// of report fills a PageContent in one function of its own (report_page.cpp holds those of the
// built reports and of the record listing); the two writers know no kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tollix {

// Every text below is UTF-8 as the report gives it; the writers escape it.

// One line of the facts above the table: "Period", "FEB of every year in the logs".
struct PageFact {
  std::string term;
  std::string value;
};

struct PageColumn {
  std::string heading;
  bool number = false;       // right-aligned, in figures of one width
  std::string narrowHeading;  // what a narrow screen shows instead ("Min"); empty: the heading
};

// A heading over several columns ("2400 baud" over Minutes and Dollars); an empty heading leaves
// its columns without one.
struct PageColumnGroup {
  std::string heading;
  int span = 1;
};

struct PageTable {
  std::string caption;
  std::vector<PageColumnGroup> groups;  // empty: one row of column headings
  std::vector<PageColumn> columns;
  bool rowHeadings = true;  // the first cell of each row names it
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> totals;  // the totals row, after the rows; empty for none
};

// The chart's shapes: a bar a line from the left, or a column a line from the bottom.
enum class ChartShape { Bars, Columns };

// One bar or column: its label and its parts, one for each series, in ten-thousandths of a
// dollar; the bar is as long as its parts together.
struct ChartItem {
  std::string label;
  std::vector<int64_t> parts;
  std::string summary;  // what its tooltip says: "CHESSCLB: $17.18 (class 1 $0.00, class 2 $17.18)"
  std::string note;     // after the amount: "free"
};

struct Chart {
  ChartShape shape = ChartShape::Bars;
  int labelGlyphs = 8;      // bars: the room for each bar's label, in glyphs of its monospace face
  std::string title;        // the SVG's title
  std::string description;  // the SVG's description: what the picture shows, in words
  std::vector<std::string> series;  // the legend, one name for each part of an item
  std::vector<ChartItem> items;
  std::optional<int64_t> mark;  // a line across at this many ten-thousandths (a limit)
  std::string markLabel;        // "limit $200.00"
};

struct PageContent {
  std::string title;    // the document's title
  std::string heading;  // the page's heading
  std::string dateLine;  // under the heading: "Made on 03-15-1994"
  std::vector<PageFact> facts;
  std::vector<std::string> notes;  // what the reader should know first (the store was full)
  PageTable table;
  std::vector<PageTable> moreTables;  // after the table, each with its own caption
  std::optional<Chart> chart;
};

// The whole page: no script, nothing loaded from anywhere (a Content-Security-Policy says so),
// light and dark schemes, print styles for A4 and Letter. Also well-formed XML.
std::string HtmlPage(const PageContent& page);

// The chart as <svg> elements for a page: one, or for many bars several parts on one scale, each
// of a size that a printed page holds whole.
std::vector<std::string> SvgChartParts(const Chart& chart);
// The chart as one standalone SVG document.
std::string SvgDocument(const Chart& chart);

}  // namespace tollix
