// The table of tollix-report's formats.
#include "tollix_report/report_formats.h"

#include <vector>

#include "platform/names.h"

namespace tollix {

// Each writer is defined in its format's own file.
std::string TextReport(const FormatInput& input);
std::string PrintReportBytes(const FormatInput& input);
std::string CsvReport(const FormatInput& input);
std::string JsonReport(const FormatInput& input);
std::string ChartReport(const FormatInput& input);
std::string TextRecords(const FormatInput& input);
std::string CsvRecords(const FormatInput& input);
std::string JsonRecords(const FormatInput& input);
std::string HtmlReport(const FormatInput& input);
std::string HtmlRecords(const FormatInput& input);
std::string SvgReport(const FormatInput& input);

namespace {

// A row holds the name, the help words, the writer of a report and the writer of a record listing;
// nullptr in the last place marks a format without a listing. The order of the rows is the order
// in which FormatNames lists them.
constexpr ReportFormat kFormats[] = {
    {"text", "the report as on the screen (the default)", TextReport, TextRecords},
    {"print", "the printed bytes of TOLLIX.PRN, for lp or a file", PrintReportBytes, nullptr},
    {"csv", "one row a line, the totals row last", CsvReport, CsvRecords},
    {"json", "one object: period, setup, lines, totals", JsonReport, JsonRecords},
    {"chart", "a bar of the dollars of each line", ChartReport, nullptr},
    {"html", "a page of the period, setup, table and chart", HtmlReport, HtmlRecords},
    {"svg", "the page's chart alone, an SVG picture", SvgReport, nullptr},
};

}  // namespace

// The span looks at a static array, so it stays valid for the whole run, as do the pointers
// FindReportFormat returns.
std::span<const ReportFormat> ReportFormats() { return kFormats; }

const ReportFormat* FindReportFormat(std::string_view name) {
  for (const ReportFormat& format : kFormats) {
    if (SameNameIgnoringCase(format.name, name)) return &format;
  }
  return nullptr;
}

// With records set, the formats without a listing writer drop out: "text, csv, json or html".
// Otherwise the list is "text, print, csv, json, chart, html or svg".
std::string FormatNames(bool records) {
  std::vector<std::string_view> names;
  for (const ReportFormat& format : kFormats) {
    if (!records || format.writeRecords != nullptr) names.push_back(format.name);
  }
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // The names are gathered first because the last one takes " or " before it, and which is last
    // is known only after the filtering.
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace tollix
