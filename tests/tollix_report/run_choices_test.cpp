// The choices of one run on the fixture: --limit over, equal and under; what-if prices against a
// setup file that holds the same values; --zeros; and that TOLLIX.CNF is never written.
#include <fstream>

#include <gtest/gtest.h>

#include "report_rig.h"

namespace tollix {
namespace {

std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// On the fixture the year by forum costs $56.72; January $9.71, February $29.66, March $17.35.
TEST(Limit, OverEqualAndUnder) {
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> errors;
    const char* over;  // the JSON's "over"
  } cases[] = {
      {{"forums", "--limit=56.71"}, {"Total $56.72 is over the limit of $56.71"}, "[\"Total\"]"},
      {{"forums", "--limit=56.72"}, {}, "[]"},  // equal is not over
      {{"forums", "--limit=57"}, {}, "[]"},
      {{"forums", "feb", "--limit=29.65"}, {"Total $29.66 is over the limit of $29.65"}, "[\"Total\"]"},
      {{"months", "--limit=17.35"}, {"FEB $29.66 is over the limit of $17.35"}, "[\"FEB\"]"},
      {{"months", "--limit=9.71"}, {"FEB $29.66 is over the limit of $9.71", "MAR $17.35 is over the limit of $9.71"},
       "[\"FEB\", \"MAR\"]"},
      {{"months", "--limit=9.7"},
       {"JAN $9.71 is over the limit of $9.70", "FEB $29.66 is over the limit of $9.70",
        "MAR $17.35 is over the limit of $9.70"},
       "[\"JAN\", \"FEB\", \"MAR\"]"},
      {{"months", "--limit=0"},
       {"JAN $9.71 is over the limit of $0.00", "FEB $29.66 is over the limit of $0.00",
        "MAR $17.35 is over the limit of $0.00"},
       "[\"JAN\", \"FEB\", \"MAR\"]"},
      {{"months", "--limit=30"}, {}, "[]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    testkit::ScratchDirectory directory;
    testkit::CopyReportFixture();
    std::vector<std::string> without(c.words.begin(), c.words.end() - 1);
    const RunOutput run = testkit::RunCommand(c.words);
    // After the load's own notes (the fixture's forums fill the table).
    ASSERT_FALSE(run.errors.empty());
    EXPECT_TRUE(run.errors.front().starts_with("forum limit reached"));
    EXPECT_EQ(std::vector<std::string>(run.errors.begin() + 1, run.errors.end()), c.errors);
    EXPECT_EQ(run.status, c.errors.empty() ? kRunDone : kRunFindings);
    EXPECT_EQ(run.out, testkit::ReportOutput(without)) << "the output is the report's, unchanged";
    std::vector<std::string> json = c.words;
    json.insert(json.begin(), {"-f", "json"});
    const std::string written = testkit::ReportOutput(json);
    EXPECT_NE(written.find("\"over\": " + std::string(c.over) + "}"), std::string::npos) << written;
    without.insert(without.begin(), {"-f", "json"});
    EXPECT_EQ(testkit::ReportOutput(without).find("\"limit\""), std::string::npos) << "only with --limit";
  }
}

// Each set of what-if options prices the fixture as a TOLLIX.CNF holding the same values does,
// in every format and in the listing; the setup file stays as it was.
TEST(WhatIf, AsASetupFileHoldingTheSameValues) {
  const std::string blank8(8, ' ');
  const struct {
    std::vector<std::string> options;
    std::string setup;  // the 62 bytes of TOLLIX.CNF with the same values
  } cases[] = {
      {{"--baud1=9600"}, "NM 9600 960012.8022.80HELPDESK" + std::string(32, ' ')},
      {{"--baud2=38400", "--rate2=9.5"}, "NM 24003840012.80 9.50HELPDESK" + std::string(32, ' ')},
      {{"--rate1=30", "--rate2=0.5"}, "NM 2400 960030.00 0.50HELPDESK" + std::string(32, ' ')},
      {{"--free=CHESSCLB", "--free=PHOTOLAB"}, "NM 2400 960012.8022.80CHESSCLBPHOTOLAB" + std::string(24, ' ')},
      {{"--free=CAF\u00C9"}, "NM 2400 960012.8022.80CAF\x90    " + std::string(32, ' ')},
      {{"--no-free"}, "NM 2400 960012.8022.80" + std::string(40, ' ')},
      {{"--baud1=1200", "--baud2=14400", "--rate1=1.5", "--rate2=2.25", "--free=BIRDWTCH"},
       "NM 120014400 1.50 2.25BIRDWTCH" + std::string(32, ' ')},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"forums"}, {"-f", "json", "forums", "feb"}, {"-f", "print", "months"}, {"-f", "csv", "records"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    ASSERT_EQ(c.setup.size(), 62u);
    for (const std::vector<std::string>& command : commands) {
      SCOPED_TRACE(testing::PrintToString(command));
      std::string asFile;
      {
        testkit::ScratchDirectory directory;
        testkit::CopyReportFixture();
        testkit::WriteFile("TOLLIX.CNF", c.setup);
        asFile = testkit::ReportOutput(command);
      }
      testkit::ScratchDirectory directory;
      testkit::CopyReportFixture();
      const std::string before = FileBytes("TOLLIX.CNF");
      std::vector<std::string> words = command;
      words.insert(words.end(), c.options.begin(), c.options.end());
      EXPECT_EQ(testkit::ReportOutput(words), asFile);
      EXPECT_EQ(FileBytes("TOLLIX.CNF"), before) << "never written";
    }
  }
}

TEST(WhatIf, TheJsonSetupShowsTheValuesUsed) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();
  const std::string json =
      testkit::ReportOutput({"-f", "json", "months", "--baud1=14400", "--rate2=9", "--free=A", "--free=B"});
  EXPECT_NE(json.find("\"setup\": {\"baud1\": 14400, \"rate1\": 12.800, \"baud2\": 9600, \"rate2\": 9.000, "
                      "\"free_forums\": [\"A\", \"B\"]}"),
            std::string::npos)
      << json;
  EXPECT_NE(testkit::ReportOutput({"-f", "json", "forums", "--no-free"}).find("\"free_forums\": []"), std::string::npos);
}

// --free and --forum take a name as the setup screen takes a typed one, a to z upper-cased; a
// name of no forum of the logs is noted and changes nothing else.
TEST(WhatIf, NamesAreTakenAsTheProgramTakesThem) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();  // its TOLLIX.CNF sets HELPDESK free
  const auto helpdeskRow = [](const std::string& csv) {
    const size_t at = csv.find("\nHELPDESK,") + 1;
    return csv.substr(at, csv.find('\n', at) - at);
  };
  EXPECT_FALSE(helpdeskRow(testkit::ReportOutput({"-f", "csv", "forums", "--no-free"})).ends_with(",0.00"));
  EXPECT_TRUE(helpdeskRow(testkit::ReportOutput({"-f", "csv", "forums", "--free=helpdesk"})).ends_with(",0.00"));
  const RunOutput free = testkit::RunCommand({"-f", "json", "forums", "--free=helpdesk"});
  EXPECT_EQ(free.out, testkit::ReportOutput({"-f", "json", "forums"})) << "priced at 0, as TOLLIX.CNF's HELPDESK";
  EXPECT_NE(free.out.find("\"free_forums\": [\"HELPDESK\"]"), std::string::npos);

  const RunOutput listed = testkit::RunCommand({"records", "--forum=helpdesk"});
  EXPECT_EQ(listed.out, testkit::ReportOutput({"records", "--forum=HELPDESK"}));
  EXPECT_NE(listed.out.find("HELPDESK"), std::string::npos);
  EXPECT_EQ(listed.status, kRunDone);

  const struct {
    std::vector<std::string> words;
    std::vector<std::string> notes;
  } cases[] = {
      {{"forums", "--free=helpdesk", "--free=nosuch", "--free=NoSuch"}, {"note: no forum NOSUCH in the logs"}},
      // Only a to z: the PC character set's own letters stay as typed.
      {{"records", "--forum=caf\u00E9"}, {"note: no forum CAF\u00E9 in the logs"}},
      {{"records", "--forum=caf\u00C9"}, {}},
      {{"-f", "json", "months", "--free=zoology"}, {}},  // a forum of the logs, on CatchAll
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const RunOutput run = testkit::RunCommand(c.words);
    ASSERT_FALSE(run.errors.empty());
    EXPECT_EQ(std::vector<std::string>(run.errors.begin() + 1, run.errors.end()), c.notes) << "after the forum limit";
    EXPECT_EQ(run.status, kRunDone) << "a note changes no status";
  }
}

// Every line in its place: the twelve months once each in calendar order, every forum of the
// table in its order; CatchAll only where the table is full (the fixture's is).
TEST(Zeros, EveryLineOfTheReport) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();
  const std::string months = testkit::ReportOutput({"-f", "csv", "months", "--zeros"});
  std::string names;
  for (size_t at = months.find('\n') + 1; at < months.size(); at = months.find('\n', at) + 1) {
    names += months.substr(at, months.find(',', at) - at) + " ";
  }
  EXPECT_EQ(names, "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC Total ");
  EXPECT_NE(months.find("\nAPR,0.0,0.00,0.0,0.00,0.0,0.00\n"), std::string::npos);
  const std::string text = testkit::ReportOutput({"months", "1994", "--zeros"});
  EXPECT_NE(text.find("\nAPR 1994\n"), std::string::npos) << "a line without minutes has blank fields in text";
  EXPECT_NE(text.find("\nDEC 1994\n"), std::string::npos) << "every month of the year asked";

  const std::string forums = testkit::ReportOutput({"-f", "json", "forums", "mar", "--zeros"});
  EXPECT_NE(forums.find("{\"name\": \"CatchAll\""), std::string::npos) << "the table is full";
  EXPECT_NE(forums.find("{\"name\": \"FORUM92\", \"class1_minutes\": 0.0"), std::string::npos);
  EXPECT_LT(forums.find("\"FORUM01\""), forums.find("\"FORUM02\"")) << "the report's order";

  testkit::ScratchDirectory small;
  testkit::WriteFile("AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB\r\n"
                                    "03-16-1994,2400,T14:05:33,READ,1.0,BIRDWTCH\r\n");
  EXPECT_EQ(testkit::ReportOutput({"-f", "csv", "forums", "3", "16", "--zeros"}),
            "name,class1_minutes,class1_dollars,class2_minutes,class2_dollars,total_minutes,total_dollars\n"
            "BIRDWTCH,1.0,0.21,0.0,0.00,1.0,0.21\n"
            "CHESSCLB,0.0,0.00,0.0,0.00,0.0,0.00\n"
            "Total,1.0,0.21,0.0,0.00,1.0,0.21\n")
      << "CatchAll holds no forum while the table has room";
}

}  // namespace
}  // namespace tollix
