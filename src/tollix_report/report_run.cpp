// What tollix-report does once the logs are read.
#include "tollix_report/report_run.h"

#include <optional>

#include "tollix_report/log_check.h"
#include "tollix_report/report_limit.h"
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

}  // namespace

RunOutput RunReportCommand(ReportRun& state, const LoadOutcome& outcome, const ReportCommandLine& request,
                           const ChartLook& look) {
  if (request.command == ReportCommand::Check) return RunCheck(state, request.quiet);
  RunOutput output;
  output.errors = LoadNotes(state, outcome);
  ApplyWhatIf(request.whatIf, state.setup, state.texts);
  const ReportSources sources = SourcesOf(state);
  const Report report = BuildReport(sources, request.report);
  FormatInput input{.report = report,
                    .texts = state.texts,
                    .setup = state.setup,
                    .store = state.ingest.store,
                    .limitReached = outcome.limitReached,
                    .look = look,
                    .zeros = request.zeros};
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
