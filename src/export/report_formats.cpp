// The table of tollix-report's formats.
#include "export/report_formats.h"

#include <iterator>

namespace tollix {

// Each writer is defined in its format's own file.
std::string TextReport(const FormatInput& input);
// The signature is the one FormatWriter names, so each writer can stand in the table as a plain
// function pointer.
std::string PrintReportBytes(const FormatInput& input);
std::string CsvReport(const FormatInput& input);
std::string JsonReport(const FormatInput& input);
std::string ChartReport(const FormatInput& input);

namespace {

// The order of the rows is the order in --help and in messages. The table lives as long as the
// program, so the span and the pointers handed out stay valid.
constexpr ReportFormat kFormats[] = {
    {"text", "the report as on the screen (the default)", TextReport},
    {"print", "the bytes TOLLIX prints to TOLLIX.PRN, for lp", PrintReportBytes},
    {"csv", "one row a line, the totals row last", CsvReport},
    {"json", "one object: the period, setup, lines and totals", JsonReport},
    {"chart", "a bar of the dollars of each line", ChartReport},
};

}  // namespace

std::span<const ReportFormat> ReportFormats() { return kFormats; }

const ReportFormat* FindReportFormat(std::string_view name) {
  for (const ReportFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

std::string FormatNames() {
  std::string names;
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    // The separator goes before every name but the first: with five rows, i = 1 to 3 add ", " and
    // i = 4 adds " or ".
    if (i > 0) names += i + 1 == std::size(kFormats) ? " or " : ", ";
    names += kFormats[i].name;
  }
  return names;
}

}  // namespace tollix
