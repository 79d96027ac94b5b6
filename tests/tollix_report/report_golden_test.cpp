// Every format of every report kind on the fixture, against the files in tests/tollix_report/golden/;
// TOLLIX_UPDATE_GOLDEN=1 writes them anew after a deliberate change (read their diff first).
#include <gtest/gtest.h>

#include "tollix_report/report_formats.h"
#include "report_rig.h"

namespace tollix {
namespace {

using testkit::ExportRig;

// Which formats a command line is written in: every one, all but print (--zeros), or those of
// the record listing.
enum class Formats { Every, NotPrint, Records };

struct Kind {
  const char* file;
  std::vector<std::string> words;
  Formats formats = Formats::Every;
  const char* fixture = "fixture";
};
const Kind kKinds[] = {
    {"forums-year", {"forums"}},
    {"forums-feb", {"forums", "feb"}},
    {"forums-mar-5", {"forums", "3", "5"}},
    {"forums-period", {"forums", "--from=1994-02-14", "--to=1994-03-05"}},
    {"months", {"months"}},
    {"forums-cycle", {"forums", "feb", "--cycle-day=14"}},
    {"months-cycle", {"months", "--cycle-day=14"}},
    {"months-zeros", {"months", "--zeros"}, Formats::NotPrint},
    {"forums-feb-zeros", {"forums", "feb", "--zeros"}, Formats::NotPrint},
    {"records-year", {"records"}, Formats::Records},
    {"records-feb-cycle", {"records", "feb", "--cycle-day=14"}, Formats::Records},
    // The fixture of years: the reports that name years, and billing months across the new year.
    {"years", {"years"}, Formats::Every, "years_fixture"},
    {"years-months", {"months"}, Formats::Every, "years_fixture"},
    {"years-months-cycle", {"months", "--cycle-day=15"}, Formats::Every, "years_fixture"},
    {"years-months-1994", {"months", "1994"}, Formats::Every, "years_fixture"},
    {"years-forums-1994", {"forums", "1994"}, Formats::Every, "years_fixture"},
    {"years-forums-1994-03", {"forums", "1994-03"}, Formats::Every, "years_fixture"},
    {"years-forums-1994-01-15", {"forums", "1994-01-15"}, Formats::Every, "years_fixture"},
    {"years-forums-cycle", {"forums", "1993-12", "--cycle-day=15"}, Formats::Every, "years_fixture"},
    {"years-records-last-month", {"records", "last-month", "--today=1994-02-10"}, Formats::Records, "years_fixture"},
};

// Every format of the table, each in a file named after it; the chart twice, as a UTF-8 terminal
// and as a narrow ASCII one.
struct Output {
  std::string extension;
  std::string format;
  ChartLook look;
};
std::vector<Output> Outputs(Formats formats) {
  std::vector<Output> outputs;
  for (const ReportFormat& format : ReportFormats()) {
    if (formats == Formats::Records && format.writeRecords == nullptr) continue;
    if (formats == Formats::NotPrint && format.name == "print") continue;
    outputs.push_back({std::string(format.name), std::string(format.name), {80, true}});
  }
  if (formats != Formats::Records) outputs.push_back({"chart-ascii", "chart", {60, false}});
  return outputs;
}

TEST(Golden, EveryFormatOfEveryReport) {
  for (const Kind& kind : kKinds) {
    for (const Output& output : Outputs(kind.formats)) {
      std::vector<std::string> words = kind.words;
      words.insert(words.begin(), {"-f", output.format});
      testkit::ScratchDirectory directory;
      testkit::CopyReportFixture(kind.fixture);
      const std::string written = testkit::ReportOutput(words, output.look);
      testkit::CompareWithGolden(std::string(kind.file) + "." + output.extension, written);
    }
  }
}

}  // namespace
}  // namespace tollix
