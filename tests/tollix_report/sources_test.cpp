// Several directories as one report: the sums of one directory holding their union, each record
// at its own directory's setup, what standard error and the JSON say of each directory, the
// check of each, and the faults that rule the report out.
#include <filesystem>

#include <gtest/gtest.h>

#include "report_rig.h"

namespace tollix {
namespace {

using testkit::RunOnDirectories;

const std::vector<std::string> kThree = {"-C", "one", "-C", "two", "-C", "three"};

std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

std::string Out(const std::vector<std::string>& words) { return RunOnDirectories(words).run.out; }

// The JSON without its "sources", which only several directories have.
std::string WithoutSources(std::string json) {
  const size_t from = json.find(",\n  \"sources\": [");
  if (from == std::string::npos) return json;
  return json.erase(from, json.find("\n  ]", from) + 4 - from);
}

// Records equal in all 26 bytes count once; what is left is what union/ holds, so every report,
// listing, limit and format over the three directories is the one of union/ alone, when the
// directories' setups price alike: by their files (one's TOLLIX.CNF in each), or by what-if
// options that set every price, over setups that differ.
TEST(Sources, TheReportsAreThoseOfOneDirectoryHoldingTheUnion) {
  const std::vector<std::vector<std::string>> commands = {
      {"forums"},
      {"forums", "jan"},
      {"forums", "1", "20"},
      {"forums", "--from=1993-12-15", "--to=1994-01-20"},
      {"forums", "--from=1994-01-14"},
      {"forums", "dec", "--cycle-day=15"},
      {"forums", "--zeros", "feb"},
      {"forums", "--limit=10"},
      {"months"},
      {"months", "--zeros"},
      {"months", "--cycle-day=15"},
      {"months", "--limit=5"},
      {"records"},
      {"records", "jan"},
      {"records", "--forum=helpdesk"},
      {"years"},
      {"forums", "1994"},
      {"forums", "1993-12", "--cycle-day=15"},
      {"months", "1994", "--zeros"},
      {"records", "last-month", "--today=1994-01-10"},
  };
  const std::vector<std::string> allPrices = {"--baud1=2400", "--rate1=12.8", "--rate2=22.8", "--free=HELPDESK"};
  for (const bool byFiles : {true, false}) {
    SCOPED_TRACE(byFiles ? "one setup in every directory" : "their own setups, every price set by what-if");
    testkit::ScratchDirectory directory;
    testkit::CopySourcesFixture();
    if (byFiles) {
      for (const char* to : {"two/TOLLIX.CNF", "three/TOLLIX.CNF"}) {
        std::filesystem::copy_file("one/TOLLIX.CNF", to, std::filesystem::copy_options::overwrite_existing);
      }
    }
    for (const std::vector<std::string>& command : commands) {
      const bool records = command.front() == "records";
      for (const char* format : {"text", "csv", "json", "print", "chart"}) {
        const bool print = std::string(format) == "print";
        if ((records && (print || std::string(format) == "chart")) || (print && Has(command, "--zeros"))) continue;
        const std::vector<std::string> words = Joined(Joined({"-f", format}, byFiles ? std::vector<std::string>{} : allPrices), command);
        SCOPED_TRACE(::testing::PrintToString(words));
        const testkit::SourcesOutput several = RunOnDirectories(Joined(kThree, words));
        const testkit::SourcesOutput one = RunOnDirectories(Joined({"-C", "union"}, words));
        EXPECT_EQ(WithoutSources(several.run.out), one.run.out);
        EXPECT_EQ(several.run.status, one.run.status);
      }
    }
  }
}

// Each record is priced at the setup of the directory it was kept from: one's (HELPDESK free,
// 12.80 and 22.80), two's (none free, 10.00 and 20.00) or three's defaults (none free).
TEST(Sources, EachRecordIsPricedAtItsOwnDirectorysSetup) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  // January: R twice and S, V, W from one; two holds those too, S thrice, and T (W's moment,
  // another session) and U.
  EXPECT_EQ(Out(Joined(kThree, {"-f", "csv", "records", "jan"})),
            "date,time,forum,baud,class,free,minutes,dollars\n"
            "1994-01-20,07:30:00,ASTRONMY,9600,2,no,30.0,11.4000\n"
            "1994-01-20,07:30:00,ASTRONMY,9600,2,no,3.0,1.0020\n"
            "1994-01-03,10:00:00,CHESSCLB,2400,1,no,20.0,4.2800\n"
            "1994-01-03,10:00:00,CHESSCLB,2400,1,no,20.0,4.2800\n"
            "1994-01-14,12:00:00,HELPDESK,2400,1,yes,9.9,0.0000\n"
            "1994-01-25,16:00:00,HELPDESK,2400,1,no,11.1,1.8537\n"
            "1994-01-10,18:00:00,PHOTOLAB,9600,2,no,5.0,1.9000\n"
            "1994-01-10,18:00:00,PHOTOLAB,9600,2,no,5.0,1.6700\n"
            "1994-01-10,18:00:00,PHOTOLAB,9600,2,no,5.0,1.6700\n");
  // A month whose records one directory alone holds is that directory's report.
  const struct {
    const char* month;
    const char* directory;
  } alone[] = {{"nov", "one"}, {"dec", "one"}, {"feb", "one"}, {"mar", "two"}, {"apr", "three"}};
  for (const auto& c : alone) {
    SCOPED_TRACE(c.month);
    EXPECT_EQ(Out(Joined(kThree, {"-f", "csv", "forums", c.month})), Out({"-C", c.directory, "-f", "csv", "forums", c.month}));
  }
  // The heading is the first directory's, whatever bauds the others have (two's Baud 2 is 1200).
  const std::string text = Out(Joined(kThree, {"forums"}));
  const std::string heading = Out({"-C", "one", "forums"});
  EXPECT_EQ(text.substr(0, text.find('\n')), heading.substr(0, heading.find('\n')));
}

// The last two fields of a CSV row: its total minutes and dollars.
std::string TotalFields(const std::string& row) {
  const size_t last = row.rfind(',');
  return row.substr(row.rfind(',', last - 1) + 1);
}

// Every line of a report over several setups holds the sums of all of them: each month of
// `months` is what `forums` of that month comes to, whatever lines the months report has.
TEST(Sources, EveryLineOfAReportOverSeveralSetupsHoldsAllOfThem) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  const std::string months = Out(Joined(kThree, {"-f", "csv", "months"}));
  size_t lines = 0;
  for (size_t at = months.find('\n') + 1; at < months.size(); at = months.find('\n', at) + 1) {
    const std::string row = months.substr(at, months.find('\n', at) - at);
    if (row.rfind("Total,", 0) == 0) break;
    const std::string forums = Out(Joined(kThree, {"-f", "csv", "forums", row.substr(0, 3)}));
    const size_t total = forums.rfind("Total,");
    EXPECT_EQ(TotalFields(row), TotalFields(forums.substr(total, forums.size() - total - 1))) << row;
    ++lines;
  }
  EXPECT_EQ(lines, 6u);
  // And each line of the years and of the billing months, by the period that line is.
  const struct {
    std::vector<std::string> report;
    const char* line;
    std::vector<std::string> period;
  } cases[] = {
      {{"years"}, "1993", {"forums", "1993"}},
      {{"years"}, "1994", {"forums", "1994"}},
      {{"months", "--cycle-day=15"}, "DEC 1993", {"forums", "1993-12", "--cycle-day=15"}},
      {{"months", "--cycle-day=15"}, "JAN 1994", {"forums", "1994-01", "--cycle-day=15"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string report = Out(Joined(kThree, Joined({"-f", "csv"}, c.report)));
    const size_t at = report.find("\n" + std::string(c.line) + ",");
    ASSERT_NE(at, std::string::npos) << report;
    const std::string forums = Out(Joined(kThree, Joined({"-f", "csv"}, c.period)));
    const size_t total = forums.rfind("Total,");
    EXPECT_EQ(TotalFields(report.substr(at + 1, report.find('\n', at + 1) - at - 1)),
              TotalFields(forums.substr(total, forums.size() - total - 1)));
  }
}

TEST(Sources, JsonNamesEachDirectory) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  const std::string json = Out(Joined(kThree, {"-f", "json", "forums"}));
  EXPECT_NE(json.find(",\n  \"records\": 24,\n  \"record_limit\": 32766,\n  \"limit_reached\": false,\n"
                      "  \"sources\": [\n"
                      "    {\"directory\": \"one\", \"records\": 15, \"counted_once\": 0, \"setup\": {\"baud1\": 2400, "
                      "\"rate1\": 12.800, \"baud2\": 9600, \"rate2\": 22.800, \"free_forums\": [\"HELPDESK\"]}},\n"
                      "    {\"directory\": \"two\", \"records\": 16, \"counted_once\": 9, \"setup\": {\"baud1\": 2400, "
                      "\"rate1\": 10.000, \"baud2\": 1200, \"rate2\": 20.000, \"free_forums\": []}},\n"
                      "    {\"directory\": \"three\", \"records\": 9, \"counted_once\": 7, \"setup\": {\"baud1\": 2400, "
                      "\"rate1\": 12.800, \"baud2\": 9600, \"rate2\": 22.800, \"free_forums\": []}}\n"
                      "  ],\n  \"complete\": true\n}\n"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"setup\": {\"baud1\": 2400, \"rate1\": 12.800, \"baud2\": 9600, \"rate2\": 22.800, "
                      "\"free_forums\": [\"HELPDESK\"]},\n  \"lines\""),
            std::string::npos)
      << "the setup is the first directory's";
  // What-if prices are every directory's, and the record listing names the directories too.
  const std::string listing = Out(Joined(kThree, {"-f", "json", "--no-free", "records", "apr"}));
  EXPECT_NE(listing.find("\"counted_once\": 9, \"setup\": {\"baud1\": 2400, \"rate1\": 10.000, \"baud2\": 1200, "
                         "\"rate2\": 20.000, \"free_forums\": []}}"),
            std::string::npos)
      << listing;
  EXPECT_EQ(Out({"-C", "one", "-f", "json", "forums"}).find("\"sources\""), std::string::npos) << "not with one -C";
}

TEST(Sources, ThePageNamesEachDirectory) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  const std::string page = Out(Joined(kThree, {"-f", "html", "forums"}));
  for (const char* fact :
       {"<dt>Records read</dt><dd>24, from 3 directories: a session that several hold counted once</dd>",
        "<dt>one</dt><dd>15 records read (at most 32766)</dd>",
        "<dt>two</dt><dd>16 records read (at most 32766), 9 of them also in an earlier directory, counted once; "
        "priced at its own setup: class 1 2400 baud at $10.00 an hour, class 2 every other baud at $20.00 an hour, "
        "free forums none</dd>",
        "<dt>three</dt><dd>9 records read (at most 32766), 7 of them also in an earlier directory, counted once; "
        "priced at its own setup: class 1 2400 baud at $12.80 an hour, class 2 every other baud at $22.80 an hour, "
        "free forums none</dd>"}) {
    EXPECT_NE(page.find(fact), std::string::npos) << fact;
  }
  const std::string alike = Out(Joined(kThree, {"-f", "html", "--free=HELPDESK", "--rate1=12.8", "--rate2=22.8", "forums"}));
  EXPECT_EQ(alike.find("priced at its own setup"), std::string::npos) << "said only of a setup that prices otherwise";
}

TEST(Sources, StandardErrorSaysWhatEachDirectoryHadCountedOnce) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  std::filesystem::create_directory("single");
  testkit::WriteFile("single/AUTOSIG.NOV", testkit::ReadFile("one/AUTOSIG.NOV").substr(0, 46));
  const struct {
    std::vector<std::string> directories;
    std::vector<std::string> errors;
  } cases[] = {
      {kThree,
       {"note: two: 9 records also in an earlier directory, counted once",
        "note: three: 7 records also in an earlier directory, counted once"}},
      {{"-C", "one", "-C", "single"}, {"note: single: 1 record also in an earlier directory, counted once"}},
      {{"-C", "two", "-C", "union"}, {"note: union: 16 records also in an earlier directory, counted once"}},
      {{"-C", "one", "-C", "./one/"}, {"note: ./one/: 15 records also in an earlier directory, counted once"}},
      {{"-C", "three", "-C", "three/../one"}, {"note: three/../one: 7 records also in an earlier directory, counted once"}},
      {{"-C", "one"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.directories));
    const testkit::SourcesOutput output = RunOnDirectories(Joined(c.directories, {"forums"}));
    EXPECT_EQ(output.run.errors, c.errors);
    EXPECT_EQ(output.run.status, kRunDone);
  }
}

TEST(Sources, CheckChecksEachDirectoryAndCountsOnce) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  const testkit::SourcesOutput both = RunOnDirectories({"-C", "one", "-C", "two", "check"});
  EXPECT_EQ(both.run.out,
            "one/AUTOSIG.NOV:1: date 11-02-1993 is of another year than the dates before it (1994): the reports add "
            "the years together\n"
            "two/AUTOSIG.JAN:1: note: baud 9600 is neither Baud 1 (2400) nor Baud 2 (1200): 8 records, priced at Rate 2\n"
            "two/AUTOSIG.DEC:1: date 12-01-1993 is of another year than the dates before it (1994): the reports add "
            "the years together\n"
            "one/AUTOSIG.JAN: 5 records\none/AUTOSIG.FEB: 3 records\none/AUTOSIG.NOV: 3 records\n"
            "one/AUTOSIG.DEC: 4 records\ntwo/AUTOSIG.JAN: 9 records\ntwo/AUTOSIG.MAR: 3 records\n"
            "two/AUTOSIG.DEC: 4 records\n2 findings, 1 note\n");
  EXPECT_EQ(both.run.status, kRunFindings);
  std::filesystem::create_directory("none");
  EXPECT_EQ(Out({"-C", "one", "-C", "none/", "--quiet", "check"}),
            "one/AUTOSIG.NOV:1: date 11-02-1993 is of another year than the dates before it (1994): the reports add "
            "the years together\n"
            "none/: no logs: none of AUTOSIG.JAN to AUTOSIG.DEC is here\n");
  const std::string alone = Out({"-C", "one", "check"});
  EXPECT_EQ(alone.substr(0, alone.find(':')), "AUTOSIG.NOV") << "one -C names its files as they are";
}

TEST(Sources, ACauseOfAnIncompleteReadingNamesItsDirectory) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  std::filesystem::create_directory("none");
  const testkit::SourcesOutput output = RunOnDirectories({"-C", "one", "-C", "none", "-f", "json", "forums"});
  EXPECT_EQ(output.run.status, kRunIncomplete);
  EXPECT_EQ(output.run.errors.front(), "none: no logs");
  EXPECT_NE(output.run.out.find("\"complete\": false,\n  \"incomplete\": [\"none: no logs\"]"), std::string::npos);
  // A store of 8 records: each directory stops at its ninth record, and what the others did not
  // read is not there to be shared.
  FixedSystem small;
  small.freeMemory = 8 * 52;
  const testkit::SourcesOutput limited = RunOnDirectories(Joined(kThree, {"-f", "json", "forums"}), {}, small);
  EXPECT_EQ(limited.run.errors,
            (std::vector<std::string>{
                "one/AUTOSIG.NOV: the record limit (8) stopped the reading at line 1; DEC not read",
                "two/AUTOSIG.JAN: the record limit (8) stopped the reading at line 9; MAR, DEC not read",
                "three/AUTOSIG.DEC: the record limit (8) stopped the reading at line 4",
                "note: two: 5 records also in an earlier directory, counted once"}));
  EXPECT_NE(limited.run.out.find("\"limit_reached\": true"), std::string::npos);
}

// Every directory is entered and its setup read before a report is made; a fault in any of
// them rules it out, with its status by precedence.
TEST(Sources, AFaultInAnyDirectoryRulesTheReportOut) {
  testkit::ScratchDirectory directory;
  testkit::CopySourcesFixture();
  std::filesystem::create_directory("short");
  testkit::WriteFile("short/TOLLIX.CNF", "NM 2400");
  const std::string here = std::filesystem::current_path();
  const struct {
    std::vector<std::string> words;
    std::string output;
    int status;
    std::vector<std::string> messages;
  } cases[] = {
      {{"-C", "one", "-C", "missing"}, "", 4, {"cannot change to directory missing: No such file or directory"}},
      {{"-C", "one", "-C", "short"}, "", 3, {"the setup file short/TOLLIX.CNF cannot be used: Input past end"}},
      {{"-C", "missing", "-C", "short"},
       "",
       3,
       {"cannot change to directory missing: No such file or directory",
        "the setup file short/TOLLIX.CNF cannot be used: Input past end"}},
      {{"-C", "short", "-C", "two", "-o", "two/autosig.mar"},
       here + "/two/autosig.mar",
       2,
       {"the setup file short/TOLLIX.CNF cannot be used: Input past end",
        "--output=two/autosig.mar would replace the log AUTOSIG.MAR of the directory two"}},
      {{"-C", "one", "-C", "two", "check", "-C", "missing"}, "", 4,
       {"cannot change to directory missing: No such file or directory"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    std::vector<std::string> words = c.words;
    if (!Has(words, "check")) words.push_back("forums");
    const testkit::SourcesOutput output = RunOnDirectories(words, c.output);
    EXPECT_EQ(output.faultStatus, c.status);
    std::vector<std::string> messages;
    for (const SourceFault& fault : output.faults) messages.push_back(fault.message);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(std::filesystem::current_path(), here);
  }
}

// The forum table is built over all the records: 60 forums in each directory, 120 together, so
// the 21 greatest are counted on CatchAll, as in one directory holding them all.
TEST(Sources, TheForumTableIsBuiltOverTheUnion) {
  testkit::ScratchDirectory directory;
  std::string first, second;
  for (int f = 0; f < 120; ++f) {
    const std::string line = "05-0" + std::to_string(1 + f % 9) + "-1994,2400,T10:00:00,READ,1.0,F" +
                             std::to_string(100 + f) + "\r\n";
    (f % 2 == 0 ? first : second) += line;
  }
  for (const char* name : {"a", "b", "both"}) std::filesystem::create_directory(name);
  testkit::WriteFile("a/AUTOSIG.MAY", first);
  testkit::WriteFile("b/AUTOSIG.MAY", second + first.substr(0, first.find('\n') + 1));
  testkit::WriteFile("both/AUTOSIG.MAY", first + second);
  const testkit::SourcesOutput several = RunOnDirectories({"-C", "a", "-C", "b", "-f", "csv", "forums"});
  EXPECT_EQ(several.run.out, Out({"-C", "both", "-f", "csv", "forums"}));
  EXPECT_NE(several.run.out.find("CatchAll,21.0"), std::string::npos);
  EXPECT_EQ(several.run.errors,
            (std::vector<std::string>{"note: b: 1 record also in an earlier directory, counted once",
                                      "forum limit reached: the forums after the first 99 are counted on CatchAll"}));
  EXPECT_EQ(RunOnDirectories({"-C", "a", "forums"}).run.errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace tollix
