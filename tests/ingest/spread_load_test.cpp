// The load on several threads held against the load month after month: on every set of logs
// the store, the count on row 1, the forum table and the shown screens must come out the same,
// and each set takes the way it was made for.
#include "ingest/spread_load.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ingest/usage_store.h"
#include "ingest_fixtures.h"
#include "support/test_rig.h"

namespace tollix {
namespace {

using testkit::LogLine;
using Logs = std::map<std::string, std::string>;  // file name, bytes

const char* const kLogNames[] = {"AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR", "AUTOSIG.APR",
                                 "AUTOSIG.MAY", "AUTOSIG.JUN", "AUTOSIG.JUL", "AUTOSIG.AUG",
                                 "AUTOSIG.SEP", "AUTOSIG.OCT", "AUTOSIG.NOV", "AUTOSIG.DEC"};

std::string Two(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// A line of the month (1 to 12) with the day, the time in seconds of the day, the forum, and a
// number in the minutes that tells records of equal keys apart.
std::string Line(int month, int day, int seconds, const std::string& forum, int number) {
  const std::string time = "T" + Two(seconds / 3600) + ":" + Two(seconds / 60 % 60) + ":" + Two(seconds % 60);
  return LogLine(Two(month) + "-" + Two(day) + "-1994", forum, "2400", time, std::to_string(number % 3000) + ".5");
}

// Everything a load leaves that anyone sees or uses. (The screens shown on the way are not
// compared: reading month after month shows one when it is due by the clock.)
struct Outcome {
  std::string records;  // the bytes of records 1 to count
  int16_t count = 0;
  std::string countText;
  std::vector<std::string> forums;
  bool stopReading = false;
  int16_t stopMonth = 0;
  uint32_t stopLine = 0;
  int beeps = 0;
  std::string screen;

  bool operator==(const Outcome&) const = default;
};

// The load of the logs of the current directory on that many threads, a key ready for each
// message it may show.
Outcome Load(unsigned threads, int16_t limit) {
  testkit::TestRig rig;
  rig.system.freeMemory = static_cast<uint32_t>(limit) * 2 * sizeof(UsageRecord);
  rig.state.ingest.loadThreads = threads;
  rig.state.ingest.spreadLoadFromBytes = 0;
  for (int key = 0; key < 4; ++key) rig.terminal.Type(KeyEnter);
  LoadUsage(rig.state);
  Outcome outcome;
  const UsageStore& store = rig.state.ingest.store;
  outcome.count = store.count;
  outcome.records.assign(reinterpret_cast<const char*>(&store.records[1]), store.RecordsHeld() * sizeof(UsageRecord));
  outcome.countText = rig.state.display.countText;
  for (int f = 1; f <= rig.state.ingest.forums.count; ++f) {
    outcome.forums.push_back(testkit::Name(rig.state.ingest.forums.names[static_cast<size_t>(f)]));
  }
  outcome.stopReading = store.stopReading;
  outcome.stopMonth = store.stopMonth;
  outcome.stopLine = store.stopLine;
  outcome.beeps = rig.terminal.beeps;
  for (int row = 1; row <= 25; ++row) outcome.screen += rig.Text(row) + "\n";
  return outcome;
}

// The way that the logs of the current directory take on four threads.
SpreadLoadResult WayOf(int16_t limit) {
  testkit::TestRig rig;
  rig.system.freeMemory = static_cast<uint32_t>(limit) * 2 * sizeof(UsageRecord);
  SizeUsageStore(rig.state);
  return ReadLogsAtOnce(rig.state, 4, 0);
}

void ExpectSameAsOnOneThread(const Logs& logs, SpreadLoadResult way, int16_t limit = 32766) {
  testkit::ScratchDirectory scratch;
  for (const auto& [name, bytes] : logs) testkit::WriteFile(name, bytes);
  EXPECT_EQ(WayOf(limit), way);
  const Outcome oneThread = Load(1, limit);
  for (const unsigned threads : {2u, 5u, 12u}) {
    SCOPED_TRACE(::testing::Message() << threads << " threads");
    const Outcome spread = Load(threads, limit);
    EXPECT_EQ(spread.count, oneThread.count);
    EXPECT_TRUE(spread.records == oneThread.records) << "the records differ";
    EXPECT_EQ(spread, oneThread);
  }
}

// Logs of `perMonth` records a month over the months given, with `forums` forums; `order`
// makes the lines of each month come in time order, shuffled, or shuffled with many equal keys.
enum class Order { kTime, kShuffled, kShuffledTies };
Logs MakeLogs(int perMonth, int forums, Order order, uint32_t seed, std::vector<int> months = {}) {
  if (months.empty()) months = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::mt19937 random(seed);
  Logs logs;
  int number = 0;
  for (const int month : months) {
    std::vector<std::pair<int, std::string>> lines;  // moment, line
    for (int i = 0; i < perMonth; ++i) {
      const int day = 1 + static_cast<int>(random() % 28);
      const int seconds = order == Order::kShuffledTies ? 3600 * static_cast<int>(random() % 3)
                                                         : static_cast<int>(random() % 86400);
      const std::string forum = "F" + std::to_string(random() % static_cast<uint32_t>(forums));
      lines.emplace_back(day * 86400 + seconds, Line(month, day, seconds, forum, ++number));
    }
    if (order == Order::kTime) {
      std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::string& bytes = logs[kLogNames[month - 1]];
    for (const auto& line : lines) bytes += line.second;
  }
  return logs;
}

TEST(ReadLogsAtOnce, LogsInTimeOrderAndShuffledAreWrittenAtTheirSortedPlaces) {
  const struct {
    const char* name;
    int perMonth;
    int forums;
    Order order;
  } cases[] = {
      {"in time order", 300, 40, Order::kTime},
      {"shuffled", 300, 40, Order::kShuffled},
      // Forums of more than 32 records in a month, and many equal moments.
      {"shuffled with ties, few forums", 400, 3, Order::kShuffledTies},
      // Forums of a few dozen records a month, either side of 64, with equal moments.
      {"shuffled with ties, some forums", 300, 10, Order::kShuffledTies},
      {"shuffled with ties, runs near 64", 300, 5, Order::kShuffledTies},
      {"one forum", 200, 1, Order::kShuffled},
      {"a forum a record", 50, 1000000, Order::kShuffled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameAsOnOneThread(MakeLogs(c.perMonth, c.forums, c.order, 7), SpreadLoadResult::kSorted);
  }
}

TEST(ReadLogsAtOnce, LogsWhoseMomentsOverlapAreReadInTheirOrderForTheSort) {
  // December's log holds a January connection, before the rest of the year in the sort.
  Logs logs = MakeLogs(100, 10, Order::kTime, 3);
  logs["AUTOSIG.DEC"] += Line(1, 2, 100, "F1", 99);
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kInLogOrder);
  // March's connections in April's log as well.
  logs = MakeLogs(100, 10, Order::kShuffled, 4, {3});
  logs["AUTOSIG.APR"] = MakeLogs(100, 10, Order::kShuffled, 5, {3})["AUTOSIG.MAR"];
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kInLogOrder);
}

TEST(ReadLogsAtOnce, LinesOfEveryShapeGiveTheRecordsOfTheGeneralRules) {
  std::string odd;
  odd += "  \r\n\r\n";                                       // blank lines are no records
  odd += "01-02-1994,2400,T10:00:00,0,1.5,*lower\r\n";       // case and star in the forum
  odd += "1-2-94,300,T1:2:3,0,,SHORT\r\n";                   // short fields
  odd += "ab-cd-efgh,xx,Tzz:zz:zz,0,x.y,TEXT\r\n";           // no digits where digits go
  odd += "01-03-1994,2400,T10:00:00,0,1.5,\xC4\xFF\x80NAME\r\n";  // high bytes
  odd += "just one field\r\n";
  odd += "01-04-1994,2400,T10:00:00,0,1.5,LONGER_THAN_EIGHT,extra,fields\r\n";
  odd += std::string(5000, 'x') + "\r\n";                    // longer than the block: passed over
  odd += "01-05-1994,2400,T10:00:00,0,2.5,LAST\x1A trailer";  // the last line, cut at its Ctrl-Z
  Logs logs = MakeLogs(100, 10, Order::kTime, 5, {2, 3});
  logs["AUTOSIG.JAN"] = odd;
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kInLogOrder);
  // The same lines in a month of their own, after the others' moments: placed.
  logs.erase("AUTOSIG.JAN");
  std::string late;
  late += "12-30-1994,2400,T10:00:00,0,1.5,*lower\r\n  \r\n";
  late += "12-30-1994,2400,T09:00:00,0,1.5,\xC4\xFF\x80NAME\r\n";
  late += "12-31-1994,300,T1:2:3,0,,SHORT\r\n";
  late += "12-31-1994,2400,T10:00:00,0,2.5,LAST\x1A";
  logs["autosig.dec"] = late;  // the name in any case of its letters
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kSorted);
}

TEST(ReadLogsAtOnce, MissingEmptyAndBlankLogs) {
  ExpectSameAsOnOneThread({}, SpreadLoadResult::kSorted);
  ExpectSameAsOnOneThread({{"AUTOSIG.MAR", ""}, {"AUTOSIG.APR", "   \r\n\r\n"}}, SpreadLoadResult::kSorted);
  Logs logs = MakeLogs(50, 5, Order::kShuffled, 6, {5, 9});
  logs["AUTOSIG.JUN"] = "";
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kSorted);
}

TEST(ReadLogsAtOnce, LogsThatFillTheStoreAreReadMonthAfterMonth) {
  // The limit's message names the log and line where the store filled, as reading month after
  // month finds it; exactly full is no message.
  const Logs logs = MakeLogs(100, 10, Order::kShuffled, 8, {1, 2, 3});
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kNotRead, 250);
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kSorted, 300);
  ExpectSameAsOnOneThread(logs, SpreadLoadResult::kNotRead, 299);
}

TEST(ReadLogsAtOnce, RandomLogsGiveTheRecordsOfOneThread) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<int> months;
    for (int month = 1; month <= 12; ++month) {
      if (random() % 3 != 0) months.push_back(month);
    }
    const Order order = static_cast<Order>(random() % 3);
    Logs logs = MakeLogs(1 + static_cast<int>(random() % 150), 1 + static_cast<int>(random() % 60), order, seed, months);
    // Now and then a line of another month in a log, which takes the logs out of the year's order.
    const bool overlap = !months.empty() && random() % 2 == 0;
    if (overlap) logs[kLogNames[months.front() - 1]] += Line(12, 31, 86399, "F0", 1);
    const bool twoLogs = months.size() >= 2;
    ExpectSameAsOnOneThread(logs, overlap && twoLogs ? SpreadLoadResult::kInLogOrder : SpreadLoadResult::kSorted);
  }
}

TEST(ReadLogsAtOnce, ALogChangedBetweenItsCountAndItsParseIsLeftToTheReadingMonthAfterMonth) {
  const struct {
    const char* name;
    std::function<std::string(const std::string&)> change;
  } cases[] = {
      {"a line more", [](const std::string& bytes) { return bytes + Line(3, 28, 100, "F1", 1); }},
      {"a line less", [](const std::string& bytes) { return bytes.substr(bytes.find('\n') + 1); }},
      {"another forum", [](const std::string& bytes) { return std::string(bytes).replace(bytes.find(",F"), 2, ",G"); }},
      {"another day", [](const std::string& bytes) { return std::string(bytes).replace(3, 2, "29"); }},
  };
  for (const auto& c : cases) {
    for (const Order order : {Order::kTime, Order::kShuffled}) {
      SCOPED_TRACE(c.name);
      testkit::ScratchDirectory scratch;
      const Logs logs = MakeLogs(200, 10, order, 11, {2, 3, 4});
      for (const auto& [name, bytes] : logs) testkit::WriteFile(name, bytes);
      testkit::TestRig rig;
      rig.system.freeMemory = 4'000'000'000u;
      SizeUsageStore(rig.state);
      const auto change = [&] { testkit::WriteFile("AUTOSIG.MAR", c.change(logs.at("AUTOSIG.MAR"))); };
      EXPECT_EQ(ReadLogsAtOnce(rig.state, 4, 0, change), SpreadLoadResult::kNotRead);
      // Nothing of it is left in the store.
      const UsageStore& store = rig.state.ingest.store;
      EXPECT_EQ(store.count, 0);
      EXPECT_TRUE(rig.state.display.countText.empty());
      const auto* bytes = reinterpret_cast<const unsigned char*>(store.records.data());
      EXPECT_TRUE(std::all_of(bytes, bytes + 1000 * sizeof(UsageRecord), [](unsigned char b) { return b == 0; }));
    }
  }
}

TEST(ReadLogsAtOnce, SmallLogsAndOneThreadAreLeftToTheReadingMonthAfterMonth) {
  testkit::ScratchDirectory scratch;
  for (const auto& [name, bytes] : MakeLogs(10, 3, Order::kTime, 9)) testkit::WriteFile(name, bytes);
  testkit::TestRig rig;
  rig.system.freeMemory = 1'000'000;
  SizeUsageStore(rig.state);
  EXPECT_EQ(ReadLogsAtOnce(rig.state, 4, kSpreadLoadFromBytes), SpreadLoadResult::kNotRead);
  EXPECT_EQ(ReadLogsAtOnce(rig.state, 1, 0), SpreadLoadResult::kNotRead);
  EXPECT_EQ(rig.state.ingest.store.count, 0);
  EXPECT_TRUE(rig.state.display.countText.empty());
  EXPECT_EQ(ReadLogsAtOnce(rig.state, 4, 0), SpreadLoadResult::kSorted);
  EXPECT_EQ(rig.state.ingest.store.count, 120);
  EXPECT_EQ(rig.state.display.countText, "  120");
}

// A signal that ends or stops the program reaches the main thread, where the screen is drawn:
// the helpers block it. The plan runs on whichever thread counts last, now and then a helper.
TEST(ReadLogsAtOnce, HelpersLeaveSignalsToTheMainThread) {
  testkit::ScratchDirectory scratch;
  for (const auto& [name, bytes] : MakeLogs(20, 3, Order::kTime, 11)) testkit::WriteFile(name, bytes);
  const pthread_t mainThread = pthread_self();
  int onHelpers = 0;
  for (int load = 0; load < 50 && onHelpers < 3; ++load) {
    testkit::TestRig rig;
    rig.system.freeMemory = 1'000'000;
    SizeUsageStore(rig.state);
    ASSERT_EQ(ReadLogsAtOnce(rig.state, 12, 0, [&] {
      if (pthread_equal(pthread_self(), mainThread)) return;
      ++onHelpers;
      sigset_t blocked;
      pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
      for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH}) {
        EXPECT_TRUE(sigismember(&blocked, signalNumber)) << signalNumber;
      }
      EXPECT_FALSE(sigismember(&blocked, SIGSEGV));
    }), SpreadLoadResult::kSorted);
  }
  EXPECT_GT(onHelpers, 0);
}

// The threads follow the processors the program may run on, not all the machine has.
TEST(LoadThreadsOfMachine, CountsTheProcessorsThisProgramMayUse) {
  cpu_set_t allowed;
  ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
  EXPECT_EQ(LoadThreadsOfMachine(), static_cast<unsigned>(std::clamp(CPU_COUNT(&allowed), 1, 12)));
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(LoadThreadsOfMachine(), 1u);
  ASSERT_EQ(::sched_setaffinity(0, sizeof allowed, &allowed), 0);
}

}  // namespace
}  // namespace tollix
