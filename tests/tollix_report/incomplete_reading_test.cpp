// Logs not read whole: each cause gives its line on standard error, its text in the JSON and the
// status 5, which a line over the --limit turns into 1; a reading read whole says so too.
#include <cerrno>
#include <filesystem>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/io.h"
#include "report_rig.h"

namespace tollix {
namespace {

const std::string kGood = "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n";  // $2.62 each
const std::string kLong = std::string(5000, 'x') + "\r\n";

// A good log in March, and the log of the case.
struct Logs {
  const char* name;
  std::map<std::string, std::string> files;
  std::vector<std::string> causes;  // empty: read whole
  uint32_t freeMemory = 4'000'000;
  int openFailure = 0;       // the error of the first log the load opens
  bool unreadable = false;   // AUTOSIG.FEB is the memory of the process that reads it: a read fails
  bool overPossible = true;  // false where the report has nothing to be over a limit with
};

// The load and the command as tollix-report runs them, on the case's logs.
RunOutput RunOn(const Logs& logs, std::vector<std::string> words) {
  testkit::ScratchDirectory directory;
  for (const auto& [name, bytes] : logs.files) testkit::WriteFile(name, bytes);
  if (logs.unreadable) std::filesystem::create_symlink("/proc/self/mem", "AUTOSIG.FEB");
  testkit::ExportRig rig;
  rig.system.freeMemory = logs.freeMemory;
  const ParsedCommandLine parsed = testkit::Parse(std::move(words));
  EXPECT_EQ(parsed.problem, "");
  if (logs.openFailure != 0) InjectStepError(FileStep::Open, logs.openFailure);
  const LoadOutcome outcome = LoadForReport(rig.state);
  ClearStepFaults();
  return RunReportCommand(rig.state, outcome, parsed.request, {});
}

std::string JsonList(const std::vector<std::string>& texts) {
  std::string list = "[";
  for (size_t i = 0; i < texts.size(); ++i) list += (i > 0 ? ", \"" : "\"") + texts[i] + "\"";
  return list + "]";
}

TEST(IncompleteReading, EachCauseWithAndWithoutALimitInTextAndJson) {
  std::vector<Logs> cases = {
      {"read whole", {{"AUTOSIG.MAR", kGood}}, {}},
      // Nothing is read, so nothing can be over a limit.
      {"CR LF lines and a last one of LF", {{"AUTOSIG.MAR", kGood + "03-16-1994,2400,T14:05:33,READ,12.3,CHESSCLB\n"}}, {}},
      {"no logs", {}, {"no logs"}, 4'000'000, 0, false, false},
      {"the record limit",
       {{"AUTOSIG.MAR", kGood + kGood + kGood}, {"AUTOSIG.APR", kGood}, {"AUTOSIG.NOV", kGood}},
       {"AUTOSIG.MAR: the record limit (2) stopped the reading at line 3; APR, NOV not read"},
       2 * 52},
      {"the record limit in the last log", {{"AUTOSIG.MAR", kGood + kGood + kGood}},
       {"AUTOSIG.MAR: the record limit (2) stopped the reading at line 3"}, 2 * 52},
      {"LF line ends",
       {{"AUTOSIG.MAR", kGood}, {"autosig.apr", "04-15-1994,2400,T14:05:33,READ,1.0,A\n04-16-1994,2400,T09:00:00,READ,1.0,B\n"}},
       {"autosig.apr: line ends are LF without CR"}},
      {"LF line ends past the buffer",
       {{"AUTOSIG.MAR", kGood}, {"AUTOSIG.APR", std::string(90, '\n') + std::string(5000, 'y') + "\n"}},
       {"AUTOSIG.APR: line ends are LF without CR", "AUTOSIG.APR: 1 line longer than 4,094 bytes gave no record"}},
      {"only long lines", {{"AUTOSIG.MAR", kGood}, {"AUTOSIG.APR", kLong + kLong}},
       {"AUTOSIG.APR: 2 lines longer than 4,094 bytes gave no record"}},
      {"a long line among good ones", {{"AUTOSIG.MAR", kGood + kLong + kGood}},
       {"AUTOSIG.MAR: 1 line longer than 4,094 bytes gave no record"}},
      {"a log that cannot be opened", {{"AUTOSIG.JAN", kGood}, {"AUTOSIG.MAR", kGood}},
       {"AUTOSIG.JAN: cannot be read: Permission denied"}, 4'000'000, EACCES},
  };
  if (::access("/proc/self/mem", R_OK) == 0) {
    cases.push_back({"a log whose read fails", {{"AUTOSIG.MAR", kGood}},
                     {"AUTOSIG.FEB: cannot be read: Input/output error"}, 4'000'000, 0, true});
  }
  const struct {
    const char* option;  // none, a limit every total here is under, one it is over
    bool over;
  } limits[] = {{nullptr, false}, {"--limit=100", false}, {"--limit=.5", true}};
  for (const Logs& logs : cases) {
    for (const auto& limit : limits) {
      if (limit.over && !logs.overPossible) continue;
      SCOPED_TRACE(std::string(logs.name) + " " + (limit.option ? limit.option : "without a limit"));
      const int status = limit.over ? kRunFindings : logs.causes.empty() ? kRunDone : kRunIncomplete;
      for (const char* format : {"text", "json"}) {
        std::vector<std::string> words = {"-f", format, "forums"};
        if (limit.option) words.push_back(limit.option);
        const RunOutput run = RunOn(logs, words);
        // The causes first, then the line over the limit.
        std::vector<std::string> causes = run.errors;
        if (limit.over) {
          ASSERT_FALSE(causes.empty());
          EXPECT_TRUE(causes.back().starts_with("Total $") && causes.back().ends_with(" is over the limit of $0.50"))
              << causes.back();
          causes.pop_back();
        }
        EXPECT_EQ(causes, logs.causes) << format;
        EXPECT_EQ(run.status, status) << format;
        if (std::string_view(format) == "json") {
          const std::string complete = logs.causes.empty() ? "\"complete\": true\n}\n"
                                                            : "\"complete\": false,\n  \"incomplete\": " + JsonList(logs.causes) + "\n}\n";
          EXPECT_TRUE(run.out.ends_with(complete)) << run.out;
        } else {
          EXPECT_NE(run.out.find("Total..."), std::string::npos) << "the report is written all the same";
        }
      }
    }
    // The listing tells it as well; its status has no limit to weigh.
    const RunOutput records = RunOn(logs, {"-f", "json", "records"});
    EXPECT_EQ(records.status, logs.causes.empty() ? kRunDone : kRunIncomplete) << logs.name;
    EXPECT_NE(records.out.find(logs.causes.empty() ? "\"complete\": true" : "\"complete\": false"), std::string::npos);
  }
}

// A line too long to keep costs only itself: the lines after it are read.
TEST(IncompleteReading, ALongLineCostsOnlyItself) {
  const Logs logs{"long lines in April", {{"AUTOSIG.MAR", kGood}, {"AUTOSIG.APR", kLong + kGood}}, {}};
  const RunOutput run = RunOn(logs, {"-f", "csv", "months"});
  EXPECT_EQ(run.status, kRunIncomplete);
  EXPECT_NE(run.out.find("\nMAR,24.6,5.26,"), std::string::npos) << "the good line after it is read\n" << run.out;
}

}  // namespace
}  // namespace tollix
