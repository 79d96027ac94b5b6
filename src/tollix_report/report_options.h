// tollix-report's command line: the command (forums, months, years, records, forecast, plans,
// check), the report it asks for, the output format, the directory, and the choices that shape
// one run (what-if prices, a limit, every line), read with getopt_long into one request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/calendar.h"
#include "base/name8.h"
#include "tollix_report/period_words.h"
#include "tollix_report/plan.h"
#include "tollix_report/report_formats.h"
#include "tollix_report/what_if.h"
#include "model/report.h"

namespace tollix {

enum class ReportCommand { Forums, Months, Records, Years, Check, Forecast, Plans, Help, Version };

struct ReportCommandLine {
  ReportCommand command = ReportCommand::Forums;
  const ReportFormat* format = &ReportFormats().front();  // text unless -f names another
  ReportRequest report;  // forums, months, years and records: the kind and its period
  // A period word (1994, 1994-03, last-month ...): its days are set in `report` once today is
  // known (PeriodDays, WithPeriod).
  std::optional<PeriodWord> period;
  std::optional<CivilDate> today;  // --today: the day the words count from, else the local date
  std::vector<std::string> directories;  // -C, in the order given, each from the starting directory
  WhatIf whatIf;                          // --baud1 ... --no-free: this run's prices
  bool zeros = false;                     // --zeros: every line, also those without minutes
  std::optional<int64_t> limitCents;      // --limit
  std::optional<Name8> forum;             // records --forum: only this forum's records
  bool quiet = false;                     // check --quiet: the findings alone
  bool byForum = false;                   // forecast --by-forum: the forums' lines of the days so far
  bool byCycle = false;                   // plans --by-cycle: each plan's cycles
  std::string plansFile;                  // plans FILE, as typed: from the starting directory
  std::vector<Plan> plans;                // the plans of plansFile, read before any directory is entered
  std::string output;                     // -o: the file to write, from the starting directory; empty or "-" for standard output
};

struct ParsedCommandLine {
  ReportCommandLine request;
  std::string problem;  // not empty: the command line is wrong, and this says why
};

ParsedCommandLine ParseReportCommandLine(int argc, char* argv[]);

// The whole help, with the usage lines first; no line is wider than 80 columns.
std::string ReportHelp();

}  // namespace tollix
