// The CSV format of a built report and of the record listing, for spreadsheets and scripts
// (RFC 4180 but for its CR LF), with no text that a spreadsheet would run as a formula.
#include "tollix_report/csv_text.h"
#include "tollix_report/record_values.h"
#include "tollix_report/report_formats.h"

namespace tollix {

// The header, one row a line, the totals row "Total" last, LF line ends. Minutes with one
// decimal, dollars to the cent, zeros as 0.0 and 0.00.
std::string CsvReport(const FormatInput& input) { return CsvReportLines(input.report, input.zeros); }

// The header and one row a record; no totals row.
std::string CsvRecords(const FormatInput& input) {
  std::string csv;
  csv.reserve((input.records.size() + 1) * 64);
  AppendCsvHeader(csv, kRecordFieldNames);
  for (const ListedRecord& listed : input.records) {
    const std::array<std::string, 8> fields = RecordFields(listed);
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) csv += ',';
      const bool text = i == kDateField || i == kTimeField || i == kForumField;
      text ? AppendCsvText(csv, fields[i]) : AppendCsvField(csv, fields[i]);
    }
    csv += kCsvLineEnd;
  }
  return csv;
}

}  // namespace tollix
