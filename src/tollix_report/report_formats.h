// The formats of tollix-report: one row each in one table, each written by a file of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/report.h"
#include "model/setup.h"
#include "model/shell_texts.h"
#include "reports/record_listing.h"
#include "tollix_report/report_input.h"
#include "tollix_report/report_limit.h"

namespace tollix {

// The chart's room: the columns a chart line may fill, and bars of eighth blocks (UTF-8) or "#".
struct ChartLook {
  int width = 80;
  bool utf8 = false;
};

// Everything a format writes from: the report, the heading texts, the setup it was priced at,
// what the load found, and the choices of the command line.
struct FormatInput {
  const Report& report;
  const ShellTexts& texts;
  const SetupState& setup;  // the first directory's
  size_t recordCount = 0;   // the records read: the store's, or the union's of several directories
  int16_t recordLimit = 0;  // the store's (the first directory's)
  bool limitReached = false;  // a store was full before the last log was read to its end
  std::span<const ReportSource> sources{};  // two or more directories: each of them; else empty
  ChartLook look;
  bool zeros = false;                // --zeros: also the lines without minutes (ShownLines)
  const LimitCheck* limit = nullptr;  // --limit: the limit and the lines over it
  std::span<const ListedRecord> records{};  // `records`: the listing of the report's period
  std::span<const std::string> incomplete{};  // why the logs were not read whole; empty when they were
  std::span<const int> years{};  // of the report's records of calendar days, ascending (YearsOf)
};

using FormatWriter = std::string (*)(const FormatInput&);

// A format writes the reports, and the record listing where it has a writer for it.
struct ReportFormat {
  std::string_view name;     // as -f takes it
  std::string_view summary;  // one line of --help
  FormatWriter write;
  FormatWriter writeRecords;  // nullptr: the format has no record listing
};

// Every format, the default (text) first.
std::span<const ReportFormat> ReportFormats();
// The format of that name in any case ("CSV"), or nullptr.
const ReportFormat* FindReportFormat(std::string_view name);
// The names as a message lists them: "text, print, csv, json or chart"; with `records`, those
// that list records: "text, csv or json".
std::string FormatNames(bool records = false);

}  // namespace tollix
