// What the page of a built report and the page of the record listing hold: their facts, their
// table (the CSV's lines and numbers) and their chart. A later kind of report adds its own
// function here, next to these, and its page is written by the same HtmlPage and SvgDocument.
#pragma once

#include <span>
#include <string>

#include "tollix_report/page.h"
#include "tollix_report/report_formats.h"

namespace tollix {

// A forum report: a bar a line; the months report and the report by year: a column a line. Each
// split by class.
PageContent ReportPage(const FormatInput& input);

// A report's lines and totals as its page's table: the heading's column, then minutes and
// dollars under each class's baud and under Total.
PageTable LinesTable(std::string caption, std::string heading, const SetupState& setup,
                     std::span<const ReportLine* const> lines, const ReportLine& totals);

// The record listing: its table alone.
PageContent RecordsPage(const FormatInput& input);

}  // namespace tollix
