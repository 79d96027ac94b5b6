// What tollix-report does once the logs are read.
#include "tollix_report/report_run.h"

#include <algorithm>
#include <optional>

#include "tollix_report/line_check.h"
#include "tollix_report/period_words.h"
#include "tollix_report/priced_run.h"
#include "tollix_report/report_limit.h"
#include "tollix_report/report_values.h"
#include "tollix_report/what_if.h"
#include "tollix_report/year_notes.h"
#include "reports/builders.h"
#include "reports/record_listing.h"
#include "reports/report_years.h"

namespace tollix {

namespace {

// A note for each name of --free and --forum that no record of the logs has: it can change nothing.
void NoteUnknownForums(RecordView records, const ReportCommandLine& request, std::vector<std::string>& notes) {
  // Collects the names of both options, then notes each one once: a name given to --free and again
  // to --forum gets a single note.
  std::vector<Name8> names = request.whatIf.freeForums;
  if (request.forum) names.push_back(*request.forum);
  std::vector<Name8> noted;
  for (const Name8& name : names) {
    if (std::find(noted.begin(), noted.end(), name) != noted.end()) continue;
    noted.push_back(name);
    // Looks through all the records passed in, not just those of the period asked for. With no
    // records at all, each name is noted.
    if (std::none_of(records.begin(), records.end(), [&](const UsageRecord& record) { return record.forumName == name; })) {
      notes.push_back("note: no forum " + NameText(name) + " in the logs");
    }
  }
}

// The report asked for, a period word made days counted from today.
ReportRequest AskedRequest(const ReportCommandLine& request, const CivilDate& today) {
  if (!request.period) return request.report;
  return WithPeriod(request.report, PeriodDays(*request.period, today, request.report.cycleDay));
}

// "DIR: 3 records also in an earlier directory, counted once", for each directory that had any.
void NoteCountedOnce(const std::vector<ReportSource>& sources, std::vector<std::string>& notes) {
  // A single directory has no earlier one to share records with.
  if (sources.size() < 2) return;
  for (const ReportSource& source : sources) {
    if (source.countedOnce == 0) continue;
    notes.push_back("note: " + source.name + ": " + Counted(source.countedOnce, "record", "records") +
                    " also in an earlier directory, counted once");
  }
}

}  // namespace

ReportSource SourceOf(const ReportRun& state, const LoadOutcome& outcome, std::string directory, std::string name,
                      bool named) {
  // The fields are initialized in the order written, and the last one still reads name. That is
  // why name is copied while directory, not used again, can be moved. When named is false,
  // IncompleteReading gets an empty name.
  return {.directory = std::move(directory),
          .name = name,
          .setup = state.setup,
          .records = state.ingest.store.RecordsHeld(),
          .recordLimit = state.ingest.store.limit,
          .limitReached = outcome.limitReached,
          .incomplete = IncompleteReading(state, outcome, named ? std::string_view(name) : std::string_view())};
}

// Quiet changes only what is printed; the status comes from the count of findings either way.
RunOutput CheckOutput(const CheckOutcome& check, bool quiet) {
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

RunOutput RunReportCommand(ReportRun& state, const LoadOutcome& outcome, const ReportCommandLine& request,
                           const ChartLook& look) {
  // Check leaves before the what-if prices are applied, so it works on the setup as it was read.
  if (request.command == ReportCommand::Check) return CheckOutput(CheckLogs(state), request.quiet);
  // Must come before the texts and the setup are taken into the input below, or the run would be
  // priced without the what-if choices.
  ApplyWhatIf(request.whatIf, state.setup, state.texts);
  ReportInput input;
  input.texts = state.texts;
  input.sources.push_back(SourceOf(state, outcome, {}, {}, false));
  const size_t held = state.ingest.store.RecordsHeld();
  // The store's records start at index 1: with 3 held, they are records[1] to records[3]. With
  // none held the input stays empty and no element is touched.
  if (held > 0) input.records = {&state.ingest.store.records[1], held};
  input.forums = state.ingest.forums;
  input.forumsOverflow = outcome.forumsOverflow;
  input.today = request.today.value_or(LocalDate(state.system));
  return RunInputReport(input, request, look);
}

std::vector<std::string> IncompleteOf(const ReportInput& input) {
  std::vector<std::string> incomplete;
  for (const ReportSource& source : input.sources) {
    incomplete.insert(incomplete.end(), source.incomplete.begin(), source.incomplete.end());
  }
  return incomplete;
}

// Starts the output of a run with its messages: incomplete readings first, then the notes. The
// caller passes the incomplete lines because it may need them again, as RunInputReport does for
// the page.
RunOutput ReadingOutput(const ReportInput& input, const ReportCommandLine& request,
                        std::span<const std::string> incomplete, bool forums) {
  RunOutput output;
  output.errors.assign(incomplete.begin(), incomplete.end());
  // Set before the notes are added, so that a note by itself does not make the run incomplete.
  if (!output.errors.empty()) output.status = kRunIncomplete;
  NoteCountedOnce(input.sources, output.errors);
  if (forums && input.forumsOverflow) output.errors.emplace_back(kForumLimitNote);
  NoteUnknownForums(input.View(), request, output.errors);
  return output;
}

// Forecast and Plans go their own way at the top; the rest build one report, gather the messages
// and hand both to the chosen format. The input needs at least one source, since the record limit
// is taken from the first.
RunOutput RunInputReport(ReportInput& input, const ReportCommandLine& request, const ChartLook& look) {
  if (request.command == ReportCommand::Forecast) return RunForecast(input, request);
  if (request.command == ReportCommand::Plans) return RunPlans(input, request);
  const std::vector<std::string> incomplete = IncompleteOf(input);
  RunOutput output = ReadingOutput(input, request, incomplete, true);
  // One directory that reached its limit is enough to mark the whole report.
  const bool limitReached =
      std::any_of(input.sources.begin(), input.sources.end(), [](const ReportSource& source) { return source.limitReached; });
  const Report report = BuildInputReport(input, AskedRequest(request, input.today));
  const ReportYears years = YearsOf({input.View(), input.forums, input.FirstSetup(), input.texts.monthNames}, report);
  // This note goes to the errors but leaves the status as it is.
  if (std::optional<std::string> note = MixedYearsNote(report, years, input.texts.monthNames)) {
    output.errors.push_back(std::move(*note));
  }
  FormatInput formatInput{.report = report,
                          .texts = input.texts,
                          .setup = input.FirstSetup(),
                          .recordCount = input.records.size(),
                          .recordLimit = input.sources.front().recordLimit,
                          .limitReached = limitReached,
                          .look = look,
                          .zeros = request.zeros,
                          .incomplete = incomplete};
  formatInput.years = years.years;
  if (input.sources.size() >= 2) formatInput.sources = input.sources;
  // Declared outside the block because formatInput keeps a pointer to it, which the format reads
  // at the end.
  std::optional<LimitCheck> limit;
  if (request.limitCents) {
    limit = CheckLimit(report, *request.limitCents);
    formatInput.limit = &*limit;
    for (const LineOverLimit& line : limit->over) output.errors.push_back(OverLimitMessage(line, limit->cents));
    // Replaces kRunIncomplete if that was set before; the messages of the incomplete reading stay
    // in the errors.
    if (!limit->over.empty()) output.status = kRunFindings;
  }
  if (request.command == ReportCommand::Records) {
    // Only the listing is narrowed to the forum asked for. The report and the limit check above
    // still cover all forums of the period.
    const std::vector<ListedRecord> records = ListInputRecords(input, report, request.forum);
    formatInput.records = records;
    output.out = request.format->writeRecords(formatInput);
  } else {
    output.out = request.format->write(formatInput);
  }
  return output;
}

}  // namespace tollix
