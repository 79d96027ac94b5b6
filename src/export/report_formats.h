// The formats of tollix-report: one row each in one table, each written by a file of its own.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "model/ingest_state.h"
#include "model/report.h"
#include "model/setup.h"
#include "program/program_state.h"

namespace tollix {

// The chart's room: the columns a chart line may fill, and bars of eighth blocks (UTF-8) or "#".
struct ChartLook {
  int width = 80;
  bool utf8 = false;
};

// Everything a format writes from: the report, the heading texts, the setup it was priced at,
// and what the load found.
struct FormatInput {
  const Report& report;
  const ShellTexts& texts;
  const SetupState& setup;
  const UsageStore& store;
  bool limitReached = false;  // the store was full before the last log was read to its end
  ChartLook look;
};

using FormatWriter = std::string (*)(const FormatInput&);

struct ReportFormat {
  std::string_view name;     // as -f takes it
  std::string_view summary;  // one line of --help
  FormatWriter write;
};

// Every format, the default (text) first.
std::span<const ReportFormat> ReportFormats();
// The format of that name, or nullptr.
const ReportFormat* FindReportFormat(std::string_view name);
// The names as a message lists them: "text, print, csv, json or chart".
std::string FormatNames();

}  // namespace tollix
