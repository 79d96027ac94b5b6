// A built report for other programs: CSV for spreadsheets, JSON for scripts.
#pragma once

#include <string>

#include "export/report_options.h"
#include "program/program_state.h"

namespace tollix {

// The header line of the CSV, whose names are also the JSON fields of each line.
inline constexpr const char* kCsvHeader =
    "name,class1_minutes,class1_dollars,class2_minutes,class2_dollars,total_minutes,total_dollars";

// RFC 4180: the header, one row a line, the totals row "Total" last, CR LF line ends. Minutes
// with one decimal, dollars to the cent, zeros as 0.0 and 0.00.
std::string CsvReport(const ProgramState& state);

// What the JSON object tells besides the report lines.
struct ReportFacts {
  const ReportRequest& request;
  bool limitReached = false;
};
// One object: the report kind, the period, the setup's bauds, rates and free forums, the lines
// and the totals (the CSV's fields, as numbers), the record count, the limit and whether the
// limit was reached.
std::string JsonReport(const ProgramState& state, const ReportFacts& facts);

}  // namespace tollix
