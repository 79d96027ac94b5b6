// The forecast and the plans over the records of one directory or of several, each record at the
// prices of the directory it was kept from.
#include "tollix_report/priced_run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "reports/builders.h"
#include "reports/report_label.h"
#include "tollix_report/forecast_formats.h"
#include "tollix_report/period_words.h"
#include "tollix_report/plan_pricing.h"
#include "tollix_report/plans_formats.h"
#include "tollix_report/run_facts.h"

namespace tollix {

namespace {

// The input's records as each of its setups prices them: one share for each setup that prices a
// record, holding every record with the minutes of those it does not price at 0. Where the
// setups price alike, the one share of the records themselves.
struct SetupShares {
  std::vector<RecordArray> kept;  // the copies the shares look at
  std::vector<SetupShare> shares;
};

SetupShares SharesOf(const ReportInput& input) {
  SetupShares made;
  if (input.pricedBy.empty()) {
    made.shares.push_back({&input.FirstSetup(), input.View()});
    return made;
  }
  for (const uint32_t by : PricingSetups(input)) {
    RecordArray copy;
    copy.assign(input.records.size(), UsageRecord{});
    for (size_t i = 0; i < input.records.size(); ++i) {
      copy[i] = input.records[i];
      if (input.pricedBy[i] != by) copy[i].minutes = LittleInt16{};
    }
    made.kept.push_back(std::move(copy));
    made.shares.push_back({&input.sources[by].setup, RecordView(made.kept.back().data(), made.kept.back().size())});
  }
  return made;
}

RunFacts FactsOf(const ReportInput& input, const std::vector<std::string>& incomplete) {
  RunFacts facts{input.FirstSetup(), input.texts, input.records.size(), input.sources.front().recordLimit, incomplete};
  if (input.sources.size() >= 2) facts.sources = input.sources;
  return facts;
}

}  // namespace

RunOutput RunForecast(const ReportInput& input, const ReportCommandLine& request) {
  const std::vector<std::string> incomplete = IncompleteOf(input);
  RunOutput output = ReadingOutput(input, request, incomplete, request.byForum);
  const SetupShares shares = SharesOf(input);
  std::vector<ReportSources> sources;
  for (const SetupShare& share : shares.shares) {
    sources.push_back({share.records, input.forums, *share.setup, input.texts.monthNames});
  }
  const Forecast forecast = ForecastCycle(sources, input.today,
                                          std::max(request.report.cycleDay, 1), request.limitCents, request.byForum);
  const RunFacts facts = FactsOf(input, incomplete);
  output.out = ForecastWriterOf(request.format->name)({forecast, facts, request.zeros});
  if (forecast.status != 0) {
    // Costs are never negative: what was not read could only add to them.
    output.errors.push_back(ForecastLimitMessage(forecast));
    output.status = forecast.status;
  }
  return output;
}

RunOutput RunPlans(const ReportInput& input, const ReportCommandLine& request) {
  const std::vector<std::string> incomplete = IncompleteOf(input);
  RunOutput output = ReadingOutput(input, request, incomplete, false);
  std::optional<DayPeriod> period;
  std::string label;
  if (request.period) {
    const NamedPeriod named = PeriodDays(*request.period, input.today, request.report.cycleDay);
    period = DayPeriod{named.first, named.last};
    ReportRequest asked = request.report;
    asked.kind = ReportKind::ForumsForPeriod;
    label = PeriodLabel(WithPeriod(asked, named), input.texts.monthNames);
  }
  const SetupShares shares = SharesOf(input);
  const PlanComparison comparison = ComparePlans(input.View(), shares.shares, request.plans, period, request.byCycle);
  if (const std::string note = RecordsOfNoDayNote(comparison.recordsOfNoDay); !note.empty()) {
    output.errors.push_back("note: " + note);
  }
  const RunFacts facts = FactsOf(input, incomplete);
  output.out = PlansWriterOf(request.format->name)(
      {comparison, facts, request.plansFile, period, label, request.byCycle});
  return output;
}

}  // namespace tollix
