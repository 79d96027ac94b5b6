// Every format of one forecast and of one comparison of plans on the report fixture, against the
// files in tests/tollix_report/golden/; TOLLIX_UPDATE_GOLDEN=1 writes them anew after a
// deliberate change (read their diff first).
#include <cstdlib>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "tollix_report/forecast_formats.h"
#include "tollix_report/plans_file.h"
#include "tollix_report/plans_formats.h"
#include "report_rig.h"

namespace tollix {
namespace {

constexpr const char* kFormats[] = {"text", "csv", "json", "html", "svg"};

// Two plans, one named with a character that markup escapes: a fee with included time, and one
// of whole minutes with a minimum, a free forum and a rate that changes in March.
constexpr std::string_view kPlans = R"(
[[plan]]
name = "Flat & fee"
monthly_fee = 9.95
included_hours = 1
rates = [{ baud = "other", dollars_an_hour = 6 }]

[[plan]]
name = "Per minute"
increment_minutes = 1
minimum_minutes = 2
free_forums = ["helpdesk"]
rates = [
  { baud = "other", dollars_an_hour = 9 },
  { baud = 2400, dollars_an_hour = 4.5 },
  { baud = "other", dollars_an_hour = 12, from = 1994-03-01 },
]
)";

void Compare(const std::string& file, const std::string& written) {
  const std::filesystem::path golden = testkit::SourcePath("tests/tollix_report/golden") / file;
  if (std::getenv("TOLLIX_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << written;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << golden << " is missing";
  const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, expected) << golden;
}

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
    Compare(std::string("forecast-mar-15.") + format, ForecastWriterOf(format)({forecast, facts}));
  }
}

// The two plans and the setup over every record, each plan's cycles too.
TEST(Golden, EveryFormatOfThePlans) {
  LoadedFixture fixture;
  const PlansReading plans = ParsePlans(kPlans, "plans.toml");
  ASSERT_EQ(plans.error, "");
  const PlanComparison comparison = ComparePlans(HeldRecords(fixture.rig.state.ingest.store), fixture.rig.state.setup,
                                                 plans.plans, std::nullopt, true);
  const RunFacts facts = fixture.Facts();
  for (const char* format : kFormats) {
    SCOPED_TRACE(format);
    const PlansInput input{comparison, facts, "plans.toml", std::nullopt, {}, true};
    Compare(std::string("plans-by-cycle.") + format, PlansWriterOf(format)(input));
  }
}

}  // namespace
}  // namespace tollix
