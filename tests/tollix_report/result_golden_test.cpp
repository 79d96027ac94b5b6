// Every format of one forecast and of one comparison of plans on the report fixture, against the
// files in tests/tollix_report/golden/; TOLLIX_UPDATE_GOLDEN=1 writes them anew after a
// deliberate change (read their diff first).

#include <gtest/gtest.h>

#include "tollix_report/forecast_formats.h"
#include "tollix_report/plans_file.h"
#include "tollix_report/plans_formats.h"
#include "report_rig.h"

namespace tollix {
namespace {

constexpr const char* kFormats[] = {"text", "csv", "json", "html", "svg"};

// The fixture loaded as tollix-report loads it, dated 03-15-1994, and the run's facts.
struct LoadedFixture {
  LoadedFixture() {
    testkit::CopyReportFixture();
    outcome = LoadForReport(rig.state);
    incomplete = IncompleteReading(rig.state, outcome);
  }
  RunFacts Facts() const {
    return {rig.state.setup, rig.state.texts, rig.state.ingest.store.RecordsHeld(), rig.state.ingest.store.limit,
            incomplete};
  }
  testkit::ScratchDirectory directory;
  testkit::ExportRig rig;
  LoadOutcome outcome;
  std::vector<std::string> incomplete;
};

// March to the 15th with a limit of $20.00, which the pace passes on the 23rd, and the forums.
TEST(Golden, EveryFormatOfTheForecast) {
  LoadedFixture fixture;
  const Forecast forecast = ForecastCycle(SourcesOf(fixture.rig.state), {1994, 3, 15}, 1, 2000, true);
  ASSERT_EQ(forecast.status, 6);
  const RunFacts facts = fixture.Facts();
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    testkit::CompareWithGolden(std::string("forecast-mar-15.") + format, ForecastWriterOf(format)({forecast, facts}));
  }
}

// The two plans and the setup over every record, each plan's cycles too.
TEST(Golden, EveryFormatOfThePlans) {
  LoadedFixture fixture;
  // Two plans, one named with a character that markup escapes (tests/tollix_report/plans.toml).
  const PlansReading plans = ParsePlans(testkit::FileBytes(testkit::SourcePath("tests/tollix_report/plans.toml")), "plans.toml");
  ASSERT_EQ(plans.error, "");
  const PlanComparison comparison = ComparePlans(HeldRecords(fixture.rig.state.ingest.store), fixture.rig.state.setup,
                                                 plans.plans, std::nullopt, true);
  const RunFacts facts = fixture.Facts();
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const PlansInput input{comparison, facts, "plans.toml", std::nullopt, {}, true};
    testkit::CompareWithGolden(std::string("plans-by-cycle.") + format, PlansWriterOf(format)(input));
  }
}

}  // namespace
}  // namespace tollix
