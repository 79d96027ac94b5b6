// The numbers of the CSV and JSON (rounded as the screen rounds, never cut), and the chart's bars.
#include "tollix_report/report_formats.h"
#include "tollix_report/report_values.h"

#include <fstream>

#include <gtest/gtest.h>

#include "report_rig.h"
#include "reports/builders.h"
#include "reports/pricing.h"

namespace tollix {
namespace {

TEST(Formats, MinutesAndDollarsAsFullNumbers) {
  const struct {
    int64_t tenths, cost;
    const char* minutes;
    const char* dollars;
  } cases[] = {
      {0, 0, "0.0", "0.00"},
      {5, 49, "0.5", "0.00"},       // under half a cent
      {123, 50, "12.3", "0.01"},    // half a cent rounds up
      {1234, 12345678, "123.4", "1234.57"},
      {999999, 999999949, "99999.9", "99999.99"},
      {1000000, 999999950, "100000.0", "100000.00"},  // the screen shows stars from here on
      {32767LL * 32767, 546LL * 32767 * 32767, "107367628.9", "58622725.38"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinutesText(c.tenths), c.minutes) << c.tenths;
    EXPECT_EQ(DollarsText(c.cost), c.dollars) << c.cost;
  }
}

// A forum report with one line per given total cost (ten-thousandths), each with minutes.
struct ChartRig : testkit::ExportRig {
  explicit ChartRig(const std::vector<int64_t>& costs) {
    state.ingest.forums.count = static_cast<int16_t>(costs.size());
    ClearReportLines(report.lines);
    for (size_t k = 1; k <= costs.size(); ++k) {
      state.ingest.forums.names[k] = {'F', static_cast<char>('0' + k), ' ', ' ', ' ', ' ', ' ', ' '};
      for (size_t line : {k, size_t{0}}) {
        report.lines[line].totalMinutes += 10;
        report.lines[line].totalCost += costs[k - 1];
      }
    }
    NameReportLines(report, state.ingest.forums, state.texts.monthNames);
  }
  std::string Write(const char* format, const ChartLook& look = {}) const {
    return FindReportFormat(format)->write(
        {.report = report, .texts = state.texts, .setup = state.setup, .look = look});
  }
  Report report;
};

TEST(Formats, ChartBarsAreScaledToTheLargest) {
  // 30 columns: the name, a blank, the bar, a blank and "10.00" leave 15 cells of bar.
  ChartRig rig({100000, 50000, 0, 1});
  EXPECT_EQ(rig.Write("chart", {30, false}),
            "F1       ############### 10.00\n"
            "F2       ######## 5.00\n"  // 7.5 cells round up
            "F3        0.00\n"
            "F4        0.00\n"
            "Total    15.00\n");
  EXPECT_EQ(rig.Write("chart", {30, true}),
            "F1       ███████████████ 10.00\n"
            "F2       ███████▌ 5.00\n"
            "F3        0.00\n"
            "F4        0.00\n"
            "Total    15.00\n");
  // However narrow the terminal, a bar has ten cells to show its share in.
  EXPECT_EQ(rig.Write("chart", {5, false}).substr(0, 26), "F1       ########## 10.00\n");
}

TEST(Formats, EmptyReports) {
  ChartRig rig({});
  EXPECT_EQ(rig.Write("chart", {80, true}), "Total    0.00\n");
  EXPECT_EQ(rig.Write("csv"),
            "name,class1_minutes,class1_dollars,class2_minutes,class2_dollars,total_minutes,total_dollars\n"
            "Total,0.0,0.00,0.0,0.00,0.0,0.00\n");
}

// The formats' table is what -f, --help and the "unknown format" message list.
TEST(Formats, OneTableNamesThemAll) {
  std::string names;
  for (const ReportFormat& format : ReportFormats()) {
    EXPECT_EQ(FindReportFormat(format.name), &format) << "each name once";
    EXPECT_NE(format.write, nullptr);
    EXPECT_FALSE(format.summary.empty());
    if (!names.empty()) names += &format == &ReportFormats().back() ? " or " : ", ";
    names += format.name;
  }
  EXPECT_EQ(FormatNames(), names);
  EXPECT_EQ(ReportFormats().front().name, "text") << "the default comes first";
  EXPECT_EQ(FindReportFormat("xml"), nullptr);
}

// The man page's FORMATS section describes the formats of the table, one tagged paragraph each
// (".TP" then ".B name"), in the table's order.
TEST(Formats, TheManualListsTheFormatsOfTheTable) {
  std::ifstream page(testkit::SourcePath("tollix-report.1"));
  ASSERT_TRUE(page);
  std::vector<std::string> described;
  bool inFormats = false, tagNext = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) inFormats = line == ".SH FORMATS";
    if (!inFormats) continue;
    if (tagNext && line.starts_with(".B ")) described.push_back(line.substr(3));
    tagNext = line == ".TP";
  }
  std::vector<std::string> names;
  for (const ReportFormat& format : ReportFormats()) names.emplace_back(format.name);
  EXPECT_EQ(described, names);
}

}  // namespace
}  // namespace tollix
