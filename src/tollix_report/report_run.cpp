// What tollix-report does once the logs are read.
#include "tollix_report/report_run.h"

#include <algorithm>
#include <optional>

#include "tollix_report/log_check.h"
#include "tollix_report/report_limit.h"
#include "tollix_report/report_values.h"
#include "tollix_report/what_if.h"
#include "reports/builders.h"
#include "reports/record_listing.h"

namespace tollix {

namespace {

RunOutput RunCheck(const ReportRun& state, bool quiet) {
  const CheckOutcome check = CheckLogs(state);
  RunOutput output;
  for (const CheckDiagnostic& diagnostic : check.diagnostics) {
    if (quiet && diagnostic.note) continue;
    output.out += diagnostic.text + "\n";
  }
  if (!quiet) {
    for (const std::string& line : check.summaries) output.out += line + "\n";
    output.out += CountLine(check) + "\n";
  }
  output.status = check.findings == 0 ? kRunDone : kRunFindings;
  return output;
}

// A note for each name of --free and --forum that no record of the logs has: it can change nothing.
void NoteUnknownForums(const UsageStore& store, const ReportCommandLine& request, std::vector<std::string>& notes) {
  std::vector<Name8> names = request.whatIf.freeForums;
  if (request.forum) names.push_back(*request.forum);
  const UsageRecord* const first = store.records.begin() + (store.records.empty() ? 0 : 1);
  const UsageRecord* const last = first + store.RecordsHeld();
  std::vector<Name8> noted;
  for (const Name8& name : names) {
    if (std::find(noted.begin(), noted.end(), name) != noted.end()) continue;
    noted.push_back(name);
    if (std::none_of(first, last, [&](const UsageRecord& record) { return record.forumName == name; })) {
      notes.push_back("note: no forum " + NameText(name) + " in the logs");
    }
  }
}

}  // namespace

RunOutput RunReportCommand(ReportRun& state, const LoadOutcome& outcome, const ReportCommandLine& request,
                           const ChartLook& look) {
  if (request.command == ReportCommand::Check) return RunCheck(state, request.quiet);
  RunOutput output;
  const std::vector<std::string> incomplete = IncompleteReading(state, outcome);
  output.errors = incomplete;
  for (std::string& note : LoadNotes(outcome)) output.errors.push_back(std::move(note));
  NoteUnknownForums(state.ingest.store, request, output.errors);
  if (!incomplete.empty()) output.status = kRunIncomplete;
  ApplyWhatIf(request.whatIf, state.setup, state.texts);
  const ReportSources sources = SourcesOf(state);
  const Report report = BuildReport(sources, request.report);
  FormatInput input{.report = report,
                    .texts = state.texts,
                    .setup = state.setup,
                    .store = state.ingest.store,
                    .limitReached = outcome.limitReached,
                    .look = look,
                    .zeros = request.zeros,
                    .incomplete = incomplete};
  std::optional<LimitCheck> limit;
  if (request.limitCents) {
    limit = CheckLimit(report, *request.limitCents);
    input.limit = &*limit;
    for (const LineOverLimit& line : limit->over) output.errors.push_back(OverLimitMessage(line, limit->cents));
    if (!limit->over.empty()) output.status = kRunFindings;
  }
  if (request.command == ReportCommand::Records) {
    const std::vector<ListedRecord> records = ListRecords(sources, report, request.forum);
    input.records = records;
    output.out = request.format->writeRecords(input);
  } else {
    output.out = request.format->write(input);
  }
  return output;
}

}  // namespace tollix
