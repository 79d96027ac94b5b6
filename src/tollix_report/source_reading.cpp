// Reading the directories of -C one after another, each from the starting directory.
#include "tollix_report/source_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "base/escaped_text.h"
#include "ingest/forum_table.h"
#include "platform/locale.h"
#include "platform/starting_directory.h"
#include "tollix_report/output_target.h"
#include "tollix_report/period_words.h"
#include "tollix_report/source_union.h"
#include "tollix_report/what_if.h"

namespace tollix {

namespace {

std::string Escaped(const std::string& text) { return EscapedText(text, LocaleIsUtf8()); }

SourceFault CannotEnter(const std::string& directory, int error) {
  return {kFaultDirectory, "cannot change to directory " + Escaped(directory) + ": " + std::strerror(error)};
}

// The fault of an output file that would replace a file of the directory, if it would.
std::optional<SourceFault> ReplacedSource(const std::string& outputPath, const ReportCommandLine& request,
                                          const ReportRun& run, const std::string& directoryWords) {
  // Standard output has no path and can replace nothing.
  if (outputPath.empty()) return std::nullopt;
  const std::string replaced = SourceFileAt(outputPath, run);
  if (replaced.empty()) return std::nullopt;
  return SourceFault{kFaultCommandLine, "--output=" + Escaped(request.output) + " would replace " + replaced + " of " +
                                            directoryWords};
}

SourceFault SetupFault(const std::string& setupName, const LoadOutcome& outcome) {
  return {kFaultSetup, "the setup file " + setupName + " cannot be used: " + outcome.setupProblem};
}

// The one directory of -C, or none: the program's own reading, as it has always been.
void ReadOneSource(SystemInfo& system, const ReportCommandLine& request, const std::string& outputPath,
                   SourcesRead& read) {
  // The process stays in this directory afterwards, which is why outputPath has to be resolved
  // from the starting directory before the call.
  if (!request.directories.empty() && ::chdir(request.directories.front().c_str()) != 0) {
    // The error number is passed by value, so nothing done while the message is built can change
    // it.
    read.faults.push_back(CannotEnter(request.directories.front(), errno));
    return;
  }
  read.run = std::make_unique<ReportRun>(system);
  // The output path is tested before the load, so a wrong command line is told without reading the
  // logs.
  if (auto fault = ReplacedSource(outputPath, request, *read.run, "the directory read")) {
    read.faults.push_back(*fault);
    return;
  }
  read.outcome = LoadForReport(*read.run);
  if (!read.outcome.setupUsable) read.faults.push_back(SetupFault(read.outcome.setupName, read.outcome));
}

// For each directory, the first directory whose setup prices every record as its own does.
std::vector<uint32_t> PricingDirectories(const std::vector<ReportSource>& sources) {
  std::vector<uint32_t> distinct;  // the first directory of each way of pricing
  std::vector<uint32_t> pricedBy;
  for (uint32_t s = 0; s < sources.size(); ++s) {
    // Only the first directory of each way of pricing is compared. With setups A, B, A the
    // distinct list becomes 0, 1 and the result is 0, 1, 0.
    const auto alike = std::find_if(distinct.begin(), distinct.end(),
                                    [&](uint32_t d) { return PricesAlike(sources[d].setup, sources[s].setup); });
    const uint32_t by = alike == distinct.end() ? s : *alike;
    if (by == s) distinct.push_back(s);
    pricedBy.push_back(by);
  }
  return pricedBy;
}

// The records of several directories as one store: their union, and each record's prices.
void UniteSources(std::vector<RecordArray>& kept, ReportInput& input) {
  const std::vector<uint32_t> pricing = PricingDirectories(input.sources);
  // Directory 0 is always priced by itself, so a number other than 0 means that at least two ways
  // of pricing are in use.
  const bool pricesDiffer = std::any_of(pricing.begin(), pricing.end(), [](uint32_t by) { return by != 0; });
  std::vector<RecordView> views;
  for (const RecordArray& records : kept) views.emplace_back(records.data(), records.size());
  // The views point into the arrays of kept, which must stay alive until the merge has copied the
  // records it keeps. Where each record came from is asked for only when prices differ.
  RecordUnion merged = MergeSources(views, pricesDiffer);
  views.clear();
  kept.clear();  // the directories' own records are let go before the reports are built
  // The merge counts by position, so kept and input.sources must hold the directories in the same
  // order.
  for (size_t s = 0; s < input.sources.size(); ++s) input.sources[s].countedOnce = merged.countedOnce[s];
  input.unionRecords = std::move(merged.records);
  // The merged array has room for every record read, duplicates included; only its first
  // merged.count entries are filled, so the view stops there.
  if (merged.count > 0) input.records = {input.unionRecords.data(), merged.count};
  if (pricesDiffer) {
    input.pricedBy = std::move(merged.keptFrom);
    // The merge names the directory a record was kept from; this turns it into the directory whose
    // setup prices it. With the pricing 0, 1, 0 a record from directory 2 gets 0.
    for (uint32_t& by : input.pricedBy) by = pricing[by];
  }
  // The forum table is built from the input's view, so the records and their prices have to be in
  // place first.
  input.forumsOverflow = !BuildForumTable(input.forums, input.View());
}

RecordArray CopyOfRecords(RecordView records) {
  RecordArray copy;
  copy.assign(records.size(), UsageRecord{});
  // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
  if (!records.empty()) std::memcpy(copy.data(), records.data(), records.size_bytes());
  return copy;
}

void ReadSeveralSources(SystemInfo& system, const ReportCommandLine& request, const std::string& outputPath,
                        SourcesRead& read) {
  // Each name of -C is entered through this object, so a relative name counts from the starting
  // directory and not from the one read before.
  const StartingDirectory start;
  const bool check = request.command == ReportCommand::Check;
  auto input = std::make_unique<ReportInput>();
  std::vector<RecordArray> kept;
  for (const std::string& directory : request.directories) {
    if (const int error = start.Enter(directory); error != 0) {
      // A fault does not end the loop: the directories after it are still looked at, so one run
      // tells the faults of all of them.
      read.faults.push_back(CannotEnter(directory, error));
      continue;
    }
    const std::string name = Escaped(directory);
    // One run at a time: what a report needs of it is kept, and the rest goes with it.
    const auto run = std::make_unique<ReportRun>(system);
    if (auto fault = ReplacedSource(outputPath, request, *run, "the directory " + name)) {
      read.faults.push_back(*fault);
      continue;
    }
    const bool faulted = !read.faults.empty();
    // After a fault no report will be made, so only the setup is read, to find further faults. If
    // the second of three directories cannot be entered, the third has its setup read but not its
    // logs.
    const LoadOutcome outcome = faulted ? LoadSetupForReport(*run) : LoadForReport(*run);
    if (!outcome.setupUsable) {
      read.faults.push_back(SetupFault(InDirectory(name, outcome.setupName), outcome));
      continue;
    }
    if (faulted) continue;
    if (check) {
      // The check needs the run itself, which is gone after this pass, so it is done now and its
      // results are appended in the order of -C.
      const CheckOutcome checked = CheckLogs(*run, name);
      read.check.diagnostics.insert(read.check.diagnostics.end(), checked.diagnostics.begin(), checked.diagnostics.end());
      read.check.summaries.insert(read.check.summaries.end(), checked.summaries.begin(), checked.summaries.end());
      read.check.findings += checked.findings;
      read.check.notes += checked.notes;
      continue;
    }
    ReportSource source = SourceOf(*run, outcome, directory, name, true);
    // The what-if prices go into each setup before the directories are compared, so PricesAlike
    // judges the prices the report will use.
    if (input->sources.empty()) {
      input->texts = run->texts;
      ApplyWhatIf(request.whatIf, source.setup, input->texts);
    } else {
      ShellTexts texts = run->texts;  // only the first directory's heading is shown
      ApplyWhatIf(request.whatIf, source.setup, texts);
    }
    // The run and its store are destroyed at the end of this pass, so the records have to be
    // copied. This push and the next one keep both lists in step.
    kept.push_back(CopyOfRecords(HeldRecords(run->ingest.store)));
    input->sources.push_back(std::move(source));
  }
  // After a fault, or for check, read.input stays null and the records gathered so far are
  // dropped.
  if (!read.faults.empty() || check) return;
  UniteSources(kept, *input);
  input->today = request.today.value_or(LocalDate(system));
  read.input = std::move(input);
}

}  // namespace

int SourcesRead::FaultStatus() const {
  int status = 0;
  for (const SourceFault& fault : faults) {
    // The fault codes are numbered by precedence, so the lowest one wins: a directory fault (4)
    // followed by a setup fault (3) gives 3. The 0 at the start means that none has been taken
    // yet.
    if (status == 0 || fault.status < status) status = fault.status;
  }
  return status;
}

SourcesRead ReadSources(SystemInfo& system, const ReportCommandLine& request, const std::string& outputPath) {
  SourcesRead read;
  if (request.directories.size() <= 1) {
    ReadOneSource(system, request, outputPath, read);
  } else {
    ReadSeveralSources(system, request, outputPath, read);
  }
  return read;
}

RunOutput RunOnSources(SourcesRead& read, const ReportCommandLine& request, const ChartLook& look) {
  // A set run marks the reading of one directory, whatever the command. With several, check must
  // be handled before the last line, because it leaves no input to report on. A reading with
  // faults must not come here, as its input may be null.
  if (read.run) return RunReportCommand(*read.run, read.outcome, request, look);
  if (request.command == ReportCommand::Check) return CheckOutput(read.check, request.quiet);
  return RunInputReport(*read.input, request, look);
}

}  // namespace tollix
