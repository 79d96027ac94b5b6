// tollix-report on logs of several years: the notes on a month or day that counts years together,
// each period word as the days it stands for, and the lines of years, months and cycles as the
// reports of their own periods.
#include <gtest/gtest.h>

#include "report_rig.h"

namespace tollix {
namespace {

// The lines for standard error, and the status, of a command on the fixture of years.
RunOutput OnYears(std::vector<std::string> words) {
  testkit::ScratchDirectory directory;
  testkit::CopyYearsFixture();
  return testkit::RunCommand(std::move(words));
}

// The CSV's totals row of a command on the fixture of years.
std::string Totals(std::vector<std::string> words) {
  words.insert(words.begin(), {"-f", "csv"});
  const std::string csv = OnYears(std::move(words)).out;
  const size_t last = csv.rfind('\n', csv.size() - 2);
  return csv.substr(last + 1);
}

// The CSV row of the line of that name.
std::string Row(std::vector<std::string> words, const std::string& name) {
  words.insert(words.begin(), {"-f", "csv"});
  const std::string csv = OnYears(std::move(words)).out;
  const size_t at = csv.find("\n" + name + ",");
  if (at == std::string::npos) return "no line " + name;
  return csv.substr(at + 1 + name.size(), csv.find('\n', at + 1) - at - 1 - name.size());
}

// The fixture's March log holds 1992, 1993 and 1994; the 5th of 1992 and 1994; its March cycles
// from the 15th start in 1993 and 1994 (the 5ths are February's cycles).
TEST(Years, NotesOnAMonthOrDayOfSeveralYears) {
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> notes;
  } cases[] = {
      {{"forums", "mar"}, {"note: MAR holds records of 1992, 1993 and 1994; give 1994-03 for one year"}},
      {{"records", "3"}, {"note: MAR holds records of 1992, 1993 and 1994; give 1994-03 for one year"}},
      {{"forums", "mar", "5"}, {"note: MAR 5 holds records of 1992 and 1994; give 1994-03-05 for one year"}},
      {{"forums", "mar", "15"}, {}},  // 1993 alone
      {{"forums", "mar", "--cycle-day=1"}, {"note: MAR holds records of 1992, 1993 and 1994; give 1994-03 for one year"}},
      {{"forums", "mar", "--cycle-day=15"},
       {"note: MAR: the cycles of 1993 and 1994 are counted together; give 1994-03 for one cycle"}},
      {{"records", "dec", "--cycle-day=15"}, {}},  // December 1993's cycle alone, of two years' records
      {{"forums", "jan"}, {}},
      {{"forums", "1994-03"}, {}},
      {{"forums"}, {}},
      {{"months"}, {}},
      {{"years"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    const RunOutput run = OnYears(c.words);
    EXPECT_EQ(run.errors, c.notes);
    EXPECT_EQ(run.status, kRunDone) << "a note changes no status";
  }
}

// Each word, counted from a fixed today, gives the report of the days it stands for.
TEST(Years, EachWordIsTheDaysItStandsFor) {
  const struct {
    const char* word;
    const char* today;
    const char* cycleDay;  // empty: none
    const char* from;
    const char* to;
  } cases[] = {
      {"today", "1994-01-15", "", "1994-01-15", "1994-01-15"},
      {"yesterday", "1994-01-01", "", "1993-12-31", "1993-12-31"},
      {"this-month", "1994-01-20", "", "1994-01-01", "1994-01-31"},
      {"last-month", "1994-01-20", "", "1993-12-01", "1993-12-31"},
      {"this-year", "1994-06-30", "", "1994-01-01", "1994-12-31"},
      {"last-year", "1994-06-30", "", "1993-01-01", "1993-12-31"},
      {"this-cycle", "1994-01-20", "", "1994-01-01", "1994-01-31"},
      {"last-cycle", "1994-01-20", "", "1993-12-01", "1993-12-31"},
      {"this-cycle", "1994-01-10", "15", "1993-12-15", "1994-01-14"},
      {"last-cycle", "1994-01-20", "15", "1993-12-15", "1994-01-14"},
      {"this-year", "1994-03-01", "15", "1994-01-15", "1995-01-14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " on " + c.today + " from day " + c.cycleDay);
    std::vector<std::string> word = {"forums", c.word, std::string("--today=") + c.today};
    if (*c.cycleDay != '\0') word.push_back(std::string("--cycle-day=") + c.cycleDay);
    const std::vector<std::string> days = {"forums", std::string("--from=") + c.from, std::string("--to=") + c.to};
    EXPECT_EQ(Totals(word), Totals(days));
    word.insert(word.begin(), {"-f", "json"});
    const std::string json = OnYears(word).out;
    EXPECT_NE(json.find(std::string("\"from\": \"") + c.from + "\", \"to\": \"" + c.to + "\""), std::string::npos) << json;
  }
}

// A line of years, of the months of each year, or of their billing cycles, is the forum report of
// its own period; February 30 (no day of the calendar) is in the totals of every record alone.
TEST(Years, EachLineIsTheReportOfItsPeriod) {
  const struct {
    std::vector<std::string> lines;
    const char* name;
    std::vector<std::string> period;
  } cases[] = {
      {{"years"}, "1993", {"forums", "1993"}},
      {{"years"}, "1994", {"forums", "1994"}},
      {{"months"}, "MAR 1993", {"forums", "1993-03"}},
      {{"months"}, "FEB 1994", {"forums", "1994-02"}},
      {{"months", "1994"}, "JAN 1994", {"forums", "1994-01"}},
      {{"months", "--cycle-day=15"}, "DEC 1993", {"forums", "1993-12", "--cycle-day=15"}},
      {{"months", "--cycle-day=15"}, "FEB 1994", {"forums", "1994-02", "--cycle-day=15"}},
      {{"months", "1993", "--cycle-day=15"}, "DEC 1993", {"forums", "dec", "--cycle-day=15"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines) + " " + c.name);
    const std::string total = Totals(c.period);
    EXPECT_EQ(Row(c.lines, c.name) + "\n", total.substr(total.find(',')));
  }
  EXPECT_EQ(Totals({"years"}), Totals({"forums"}));
  EXPECT_EQ(Totals({"months"}), Totals({"forums"}));
  EXPECT_NE(Totals({"forums", "--from=1992-01-01", "--to=1994-12-31"}), Totals({"forums"}))
      << "February 30 counts in no period";
}

}  // namespace
}  // namespace tollix
