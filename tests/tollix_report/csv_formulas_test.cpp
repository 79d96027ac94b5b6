// CSV that no spreadsheet runs: names, dates and times of the logs that would start a formula
// come out of every command marked as text, and the numbers beside them as they are.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ingest/ingest_fixtures.h"
#include "tollix_report/report_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;

// The fields of CSV text as a spreadsheet reads them: quotes taken off, doubled quotes single.
std::vector<std::vector<std::string>> CsvRows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t at = 0; at < csv.size(); ++at) {
    const char c = csv[at];
    if (quoted) {
      if (c == '"' && at + 1 < csv.size() && csv[at + 1] == '"') {
        rows.back().back() += '"';
        ++at;
      } else if (c == '"') {
        quoted = false;
      } else {
        rows.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      rows.back().emplace_back();
    } else if (c == '\n') {
      rows.emplace_back(1);
    } else {
      rows.back().back() += c;
    }
  }
  if (rows.back() == std::vector<std::string>(1)) rows.pop_back();
  return rows;
}

TEST(CsvFormulas, NoTextOfTheLogsStartsAFormulaInAnyCommand) {
  testkit::ScratchDirectory scratch;
  // Forums whose names a spreadsheet would run, one already marked as text, a plain one; a date
  // text and a time text that would start formulas too ("=9940305" and "@10000").
  const std::vector<std::string> names = {"=SUM(1)", "+1", "-2", "@SUM(1)", "'QUOTED", "PLAIN"};
  std::string log;
  for (const std::string& name : names) log += LogLine("03-05-1994", name, "2400", "T10:00:00", "12.3");
  log += LogLine("03-05-=994", "PLAIN", "2400", "T@1:00:00", "1.0");
  testkit::WriteFile("AUTOSIG.MAR", log);

  const std::set<std::string> texts = {"=SUM(1)", "+1", "-2", "@SUM(1)", "'QUOTED", "=9940305", "@10000"};
  const std::set<std::string> forumTexts = {"=SUM(1)", "+1", "-2", "@SUM(1)", "'QUOTED"};
  const std::set<std::string> recordTexts = texts;
  const struct {
    std::vector<std::string> words;
    std::set<std::string> marked;  // the texts each shows, every one with a ' in front
  } commands[] = {
      {{"forums"}, forumTexts},
      {{"forums", "mar"}, forumTexts},
      {{"forums", "mar", "5"}, forumTexts},
      {{"forums", "--from=1994-03-01", "--to=1994-03-31"}, forumTexts},
      {{"forums", "--zeros"}, forumTexts},
      {{"months"}, {}},
      {{"months", "--cycle-day=2"}, {}},
      {{"records"}, recordTexts},
      {{"records", "mar"}, recordTexts},
      {{"records", "--from=1994-03-01"}, forumTexts},  // "=9940305" is no calendar day
      {{"records", "--forum=-2"}, {"-2"}},
  };
  const std::regex number("[0-9]+(\\.[0-9]+)?");
  for (const auto& c : commands) {
    std::vector<std::string> words = {"-f", "csv"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    std::string line;
    for (const std::string& word : words) line += word + " ";
    SCOPED_TRACE(line);
    const std::string csv = testkit::ReportOutput(words);
    ASSERT_FALSE(csv.empty());
    std::set<std::string> marked;
    for (const std::vector<std::string>& row : CsvRows(csv)) {
      for (const std::string& field : row) {
        ASSERT_FALSE(field.empty() && row.size() == 1) << csv;
        if (field.empty()) continue;
        if (field[0] == '\'') {
          // Taking the ' off gives the text of the log back.
          EXPECT_EQ(texts.count(field.substr(1)), 1u) << field;
          marked.insert(field.substr(1));
        } else {
          EXPECT_EQ(std::string("=+-@\t\r").find(field[0]), std::string::npos) << field;
          if (field[0] >= '0' && field[0] <= '9' && field.find('-') == std::string::npos &&
              field.find(':') == std::string::npos) {
            EXPECT_TRUE(std::regex_match(field, number)) << field;
          }
        }
      }
    }
    EXPECT_EQ(marked, c.marked) << csv;
    // Marked texts are quoted, and the numbers beside them are as ever.
    if (c.marked.count("=SUM(1)") && c.words[0] == "forums") {
      EXPECT_NE(csv.find("\"'=SUM(1)\",12.3,2.63,0.0,0.00,12.3,2.63\n"), std::string::npos) << csv;
    }
  }
}

}  // namespace
}  // namespace tollix
