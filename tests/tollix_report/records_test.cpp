// The record listing on logs read as tollix-report reads them: summed per line it gives the
// lines of the report of the same period, on the fixture and on generated logs; and its fields.
#include "tollix_report/record_values.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

#include "report_rig.h"
#include "model/ingest_state.h"
#include "reports/record_listing.h"
#include "reports/report_fixtures.h"
#include "support/report_sums.h"
#include "tools/log_generator.h"

namespace tollix {
namespace {

// The requests a listing is asked for: every kind of period that `records` takes.
std::vector<ReportRequest> Requests() {
  std::vector<ReportRequest> requests = {
      {.kind = ReportKind::ForumsByYear},
      {.kind = ReportKind::ForumsForDay, .month = 2, .day = 14},
      {.kind = ReportKind::ForumsForPeriod, .from = {'1', '9', '9', '4', '0', '2', '1', '4'}, .to = kOpenDay},
      {.kind = ReportKind::ForumsForPeriod, .from = kOpenDay, .to = {'1', '9', '9', '4', '0', '6', '3', '0'}},
  };
  for (int month = 1; month <= 12; ++month) {
    requests.push_back({.kind = ReportKind::ForumsForMonth, .month = month});
    requests.push_back({.kind = ReportKind::ForumsForCycle, .month = month, .cycleDay = 1 + (month * 5) % 28});
  }
  return requests;
}

// The listing's records summed on the line of their forum, class by class, against every line of
// the report; the count of records that it reads.
size_t ExpectListingSumsToTheReport(ReportRun& state, const ReportRequest& request) {
  const ReportSources sources = SourcesOf(state);
  const Report report = BuildReport(sources, request);
  SCOPED_TRACE(report.label);
  const std::vector<ListedRecord> listed = ListRecords(sources, report, {});
  ReportLines sums{};
  for (const ListedRecord& record : listed) {
    for (size_t line : {static_cast<size_t>(FindForum(state.ingest.forums, record.record->forumName)), size_t{0}}) {
      ReportLine& sum = sums[line];
      (record.priced.baudClass == 1 ? sum.class1Minutes : sum.class2Minutes) += record.priced.minutes;
      (record.priced.baudClass == 1 ? sum.class1Cost : sum.class2Cost) += record.priced.cost;
      sum.totalMinutes += record.priced.minutes;
      sum.totalCost += record.priced.cost;
      if (record.free) {
        EXPECT_EQ(record.priced.cost, 0);
      }
    }
  }
  testkit::ExpectSameSums(sums, report.lines);
  return listed.size();
}

TEST(RecordListing, SumsToTheReportOnTheFixture) {
  testkit::ScratchDirectory directory;
  testkit::CopyReportFixture();
  testkit::ExportRig rig;
  LoadForReport(rig.state);
  size_t listed = 0;
  for (const ReportRequest& request : Requests()) listed += ExpectListingSumsToTheReport(rig.state, request);
  EXPECT_GT(listed, 0u);
}

// Shuffled months, odd lines among the good ones, more forums than the table holds, and setups
// with free forums and a baud 1 that the logs also use as baud 2.
TEST(RecordListing, SumsToTheReportOnGeneratedLogs) {
  for (const uint64_t seed : {3u, 17u, 29u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testkit::ScratchDirectory directory;
    const tools::LogOptions options{.records = 4000, .forums = 140, .seed = seed, .malformed = 60, .shuffled = seed != 3};
    std::string error;
    ASSERT_TRUE(tools::WriteLogs(options, ".", error)) << error;
    const std::vector<std::string> names = tools::ForumNames(options);
    std::string setup = seed == 17 ? "NM 9600 240013.5029.00" : "NM 2400 960012.8022.80";
    for (size_t f = 0; f < 5; ++f) {
      std::string name = names[f * 7 % names.size()];
      for (char& c : name) c = c == '*' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      name.resize(8, ' ');
      setup += name;
    }
    testkit::WriteFile("TOLLIX.CNF", setup);
    testkit::ExportRig rig;
    LoadForReport(rig.state);
    ASSERT_GT(rig.state.ingest.store.RecordsHeld(), 3000u);
    const ReportSources sources = SourcesOf(rig.state);
    const std::vector<ListedRecord> year = ListRecords(sources, BuildForumsByYear(sources), {});
    EXPECT_GT(std::count_if(year.begin(), year.end(), [](const ListedRecord& r) { return r.free; }), 0) << "free forums met";
    for (const ReportRequest& request : Requests()) ExpectListingSumsToTheReport(rig.state, request);
  }
}

// A record of no calendar day counts in no period tollix-report adds, and settles no open side,
// so the JSON's days are days of the calendar; TOLLIX's own reports count it as TOLLIX does.
TEST(Records, NoCalendarDayCountsInNoPeriodOrCycle) {
  testkit::ScratchDirectory directory;
  testkit::WriteFile("AUTOSIG.MAR", "03-15-1994,2400,T14:05:33,READ,1.0,CHESSCLB\r\n"
                                    "03-32-1994,2400,T14:05:33,READ,2.0,CHESSCLB\r\n"
                                    "02-30-1994,2400,T14:05:33,READ,4.0,CHESSCLB\r\n");
  const auto total = [](std::vector<std::string> words) {
    words.insert(words.begin(), {"-f", "csv"});
    const std::string csv = testkit::ReportOutput(words);
    const size_t at = csv.find("\nTotal,") + 7;
    return csv.substr(at, csv.find(',', at) - at);
  };
  EXPECT_EQ(total({"forums", "--from=1994-02-01"}), "1.0");
  EXPECT_EQ(total({"forums", "--to=1994-12-31"}), "1.0");
  EXPECT_EQ(total({"forums", "mar", "--cycle-day=10"}), "1.0");
  EXPECT_EQ(total({"months", "--cycle-day=10"}), "7.0") << "in the totals line alone";
  EXPECT_EQ(testkit::ReportOutput({"-f", "csv", "months", "--cycle-day=10"}).find("\nFEB,"), std::string::npos);
  // TOLLIX's own reports: the year, the month (by its digits) and the months.
  EXPECT_EQ(total({"forums"}), "7.0");
  EXPECT_EQ(total({"forums", "mar"}), "3.0");
  EXPECT_EQ(total({"forums", "feb", "30"}), "4.0");
  EXPECT_EQ(total({"months"}), "7.0");
  const std::string json = testkit::ReportOutput({"-f", "json", "records", "--from=1994-01-01"});
  EXPECT_NE(json.find("\"from\": \"1994-01-01\", \"to\": \"1994-03-15\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"count\": 1,"), std::string::npos) << json;
}

TEST(RecordValues, FieldsAsTheFormatsWriteThem) {
  UsageRecord record = testkit::MakeRecord({"CAF\x90", "19940315", -27136, 123, "140533"});
  const struct {
    const char* date;
    const char* time;
    std::array<std::string, 8> fields;
  } cases[] = {
      {"19940315", "140533", {"1994-03-15", "14:05:33", "CAF\u00C9", "38400", "2", "no", "12.3", "2.6322"}},
      {"1994 315", "4:5:33", {"1994 315", "4:5:33", "CAF\u00C9", "38400", "2", "no", "12.3", "2.6322"}},
      {"03-15   ", "14053 ", {"03-15", "14053 ", "CAF\u00C9", "38400", "2", "no", "12.3", "2.6322"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    std::copy_n(c.date, 8, record.dateText.begin());
    std::copy_n(c.time, 6, record.timeText.begin());
    EXPECT_EQ(RecordFields({&record, {.baudClass = 2, .minutes = 123, .cost = 26322}, false}), c.fields);
  }
  EXPECT_EQ(RecordFields({&record, {.baudClass = 1, .minutes = 0, .cost = 0}, true})[kFreeField], "yes");
  EXPECT_EQ(DollarsToTheTenThousandth(0), "0.0000");
  EXPECT_EQ(DollarsToTheTenThousandth(7), "0.0007");
  EXPECT_EQ(DollarsToTheTenThousandth(546LL * 32767), "1789.0782");
}

}  // namespace
}  // namespace tollix
