// CSV as every format of tollix-report writes it: LF line ends, a field quoted where it must be,
// and no text that a spreadsheet would run as a formula.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/report.h"

namespace tollix {

// LF, as the tools that read CSV on this system (awk, cut, a spreadsheet) take a line end; a
// CR before it would stay on the last field.
inline constexpr char kCsvLineEnd = '\n';

// A field as it is, quoted when it holds a comma, a quote or a line end (its quotes doubled): for
// numbers, and for texts the program makes.
void AppendCsvField(std::string& csv, std::string_view text);

// A text of a log, a setup, a plans file or the command line (a name, a date or time text): one
// that a spreadsheet would run (it begins with =, +, -, @, a tab, a CR or ') gets one ' in front,
// and is quoted, so that it shows as the text it is; without that ' it is the text again.
void AppendCsvText(std::string& csv, std::string_view text);

// The names, comma-separated, and the line end.
void AppendCsvHeader(std::string& csv, std::span<const std::string_view> names);

// A built report's lines as its CSV gives them: the header, one row a line (every line of the
// report with zeros), the totals row "Total" last.
std::string CsvReportLines(const Report& report, bool zeros);

}  // namespace tollix
