// Every format of every report kind on the fixture, against the files in tests/export/golden/;
// TOLLIX_UPDATE_GOLDEN=1 writes them anew after a deliberate change (read their diff first).
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "export/report_build.h"
#include "export/report_output.h"
#include "export_rig.h"

namespace tollix {
namespace {

using testkit::ExportRig;

// The words leave out the format option, which the test puts in front of them; the file is only
// the stem of the golden file's name.
struct Kind {
  const char* file;
  std::vector<std::string> words;
};
const Kind kKinds[] = {
    {"forums-year", {"forums"}},
    {"forums-feb", {"forums", "feb"}},
    {"forums-mar-5", {"forums", "3", "5"}},
    {"forums-period", {"forums", "--from=1994-02-14", "--to=1994-03-05"}},
    {"months", {"months"}},
};

// Two entries share the name chart and differ only in their look, so the extension, not the name,
// must be unique: it keeps their golden files apart.
struct Format {
  const char* extension;
  const char* name;
  ChartLook look;
};
const Format kFormats[] = {
    {"txt", "text", {}},   {"prn", "print", {}},           {"csv", "csv", {}},
    {"json", "json", {}},  {"chart", "chart", {80, true}}, {"chart-ascii", "chart", {60, false}},
};

std::string RunReport(std::vector<std::string> words, const ChartLook& look) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();
  ExportRig rig;
  const ParsedCommandLine parsed = testkit::Parse(std::move(words));
  EXPECT_EQ(parsed.problem, "");
  const LoadOutcome outcome = LoadForReport(rig.state);
  BuildRequestedReport(rig.state, parsed.request);
  return FormatReport(rig.state, parsed.request, outcome, look);
}

TEST(Golden, EveryFormatOfEveryReport) {
  const bool update = std::getenv("TOLLIX_UPDATE_GOLDEN") != nullptr;
  for (const Kind& kind : kKinds) {
    for (const Format& format : kFormats) {
      std::vector<std::string> words = kind.words;
      // The words are a fresh copy for each format, so options don't pile up: forums feb becomes
      // -f csv forums feb, held against forums-feb.csv.
      words.insert(words.begin(), {"-f", format.name});
      const std::string output = RunReport(words, format.look);
      const std::filesystem::path golden =
          testkit::SourcePath("tests/export/golden") / (std::string(kind.file) + "." + format.extension);
      // Only the variable's presence counts, so an empty value or 0 also rewrites the files, and
      // then no output is compared.
      if (update) {
        std::ofstream(golden, std::ios::binary) << output;
        continue;
      }
      // Binary mode keeps line ends as they are. A golden file that can't be opened reads as
      // empty, so any output fails against it.
      std::ifstream in(golden, std::ios::binary);
      const std::string expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_EQ(output, expected) << golden;
    }
  }
}

}  // namespace
}  // namespace tollix
