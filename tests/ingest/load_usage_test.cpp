// The whole load held against the plain rules: on random, shuffled, overlapping and tie-heavy
// logs, the store, the count, the forum table and where the limit stopped the reading must be
// what cutting each log into lines, the general field rules and a stable sort by key give.
#include "ingest/usage_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "ingest/fast/buffered_lines.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "ingest_fixtures.h"
#include "platform/processor.h"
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

// Everything a load leaves that anyone uses.
struct Outcome {
  std::string records;  // the bytes of records 1 to count
  int16_t count = 0;
  std::string countText;
  std::vector<std::string> forums;
  bool stopReading = false;
  int16_t stopMonth = 0;
  uint32_t stopLine = 0;

  bool operator==(const Outcome&) const = default;
};

// The last count a load told its notices, as the program's count text shows it; empty while none
// was told, or only a count of 0 where the store was full.
struct CountNotices : LoadNotices {
  void LoadStarted(const UsageStore&) override {}
  void RecordsCounted(const UsageStore& store) override { countText = PaddedNumberField(store.count, kMask5); }
  void StoreFull(const UsageStore& store, int) override {
    if (store.count > 0) countText = PaddedNumberField(store.count, kMask5);
  }
  void ForumLimit() override {}
  std::string countText;
};

// The load of the logs of the current directory.
Outcome Load(int16_t limit) {
  FixedSystem system;
  system.freeMemory = static_cast<uint32_t>(limit) * 2 * sizeof(UsageRecord);
  IngestState ingest;
  CountNotices notices;
  LoadUsage(ingest, system, notices);
  Outcome outcome;
  const UsageStore& store = ingest.store;
  outcome.count = store.count;
  outcome.records.assign(reinterpret_cast<const char*>(&store.records[1]), store.RecordsHeld() * sizeof(UsageRecord));
  outcome.countText = notices.countText;
  for (int f = 1; f <= ingest.forums.count; ++f) {
    outcome.forums.push_back(testkit::Name(ingest.forums.names[static_cast<size_t>(f)]));
  }
  outcome.stopReading = store.stopReading;
  outcome.stopMonth = store.stopMonth;
  outcome.stopLine = store.stopLine;
  return outcome;
}

// The log of a month as the program finds it: the upper-case name, else the first name in byte
// order that matches it without regard to case.
std::optional<std::string> LogOf(const Logs& logs, const std::string& name) {
  if (const auto exact = logs.find(name); exact != logs.end()) return exact->second;
  for (const auto& [file, bytes] : logs) {
    const bool same = file.size() == name.size() && std::equal(file.begin(), file.end(), name.begin(), [](char a, char b) {
      return std::toupper(static_cast<unsigned char>(a)) == b;
    });
    if (same) return bytes;
  }
  return std::nullopt;
}

// The same load by the plain rules: each log cut into lines, every line but a blank one made a
// record by the general field rules until the store is full, then a stable sort by the 22-byte key.
Outcome PlainLoad(const Logs& logs, int16_t limit) {
  Outcome outcome;
  std::vector<UsageRecord> records;
  for (int month = 1; month <= 12 && !outcome.stopReading; ++month) {
    const std::optional<std::string> bytes = LogOf(logs, kLogNames[month - 1]);
    if (!bytes) continue;
    LogLineReader reader;
    reader.OpenBytes(*bytes);
    int status = kLogLineRead;
    uint32_t lines = 0;
    for (;;) {
      const std::string_view line = reader.NextLogLine("", status);
      if (status != kLogLineRead) break;
      ++lines;
      if (IsBlankLogLine(line)) continue;
      if (records.size() == static_cast<size_t>(limit)) {
        outcome.stopReading = true;
        outcome.stopMonth = static_cast<int16_t>(month);
        outcome.stopLine = lines + static_cast<uint32_t>(reader.overLongLines());
        break;
      }
      records.push_back(BuildUsageRecord(SplitLogLine(line)));
    }
  }
  std::stable_sort(records.begin(), records.end(), [](const UsageRecord& a, const UsageRecord& b) {
    return std::memcmp(&a, &b, kSortKeyLength) < 0;
  });
  outcome.count = static_cast<int16_t>(records.size());
  outcome.records.assign(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(UsageRecord));
  if (!records.empty()) outcome.countText = PaddedNumberField(outcome.count, kMask5);
  outcome.forums.push_back("CatchAll");
  for (const UsageRecord& record : records) {
    const std::string name = testkit::Name(record.forumName);
    if (outcome.forums.size() > 1 && outcome.forums.back() == name) continue;
    if (outcome.forums.size() == static_cast<size_t>(kForumCapacity)) break;
    outcome.forums.push_back(name);
  }
  return outcome;
}

// The first record that differs, to read in a failure.
std::string FirstDifference(const std::string& got, const std::string& want) {
  constexpr size_t kSize = sizeof(UsageRecord);
  for (size_t at = 0; at < std::min(got.size(), want.size()); at += kSize) {
    if (got.compare(at, kSize, want, at, kSize) != 0) {
      return "record " + std::to_string(at / kSize + 1) + ": " + got.substr(at, kSortKeyLength) + ", wanted " +
             want.substr(at, kSortKeyLength);
    }
  }
  return "sizes " + std::to_string(got.size() / kSize) + " and " + std::to_string(want.size() / kSize);
}

// On each way the load may read lines by: the plain way, then the AVX2 way where the processor
// has it (the test says it was skipped where it has not).
void ExpectThePlainRules(const Logs& logs, int16_t limit = 32766) {
  testkit::ScratchDirectory scratch;
  for (const auto& [name, bytes] : logs) testkit::WriteFile(name, bytes);
  const Outcome want = PlainLoad(logs, limit);
  for (const LineScan scan : {LineScan::kPlain, LineScan::kWidest}) {
    if (scan == LineScan::kWidest && !ProcessorHasAvx2()) {
      ChooseLineScan(LineScan::kWidest);
      GTEST_SKIP() << "the AVX2 way is not run: this processor has no AVX2 (the plain way was)";
    }
    SCOPED_TRACE(scan == LineScan::kPlain ? "the plain way" : "the AVX2 way");
    ChooseLineScan(scan);
    const Outcome got = Load(limit);
    EXPECT_EQ(got.count, want.count);
    EXPECT_TRUE(got.records == want.records) << FirstDifference(got.records, want.records);
    EXPECT_EQ(got.countText, want.countText);
    EXPECT_EQ(got.forums, want.forums);
    EXPECT_EQ(got.stopReading, want.stopReading);
    EXPECT_EQ(got.stopMonth, want.stopMonth);
    EXPECT_EQ(got.stopLine, want.stopLine);
  }
  ChooseLineScan(LineScan::kWidest);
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

TEST(LoadUsage, LogsInTimeOrderAndShuffledGiveThePlainRulesStore) {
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
      {"shuffled with ties, some forums", 300, 10, Order::kShuffledTies},
      {"shuffled with ties, runs near 64", 300, 5, Order::kShuffledTies},
      {"in time order with ties", 300, 5, Order::kTime},
      {"one forum", 200, 1, Order::kShuffled},
      // More forums than the table holds: the notice, and the rest under CatchAll.
      {"a forum a record", 50, 1000000, Order::kShuffled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectThePlainRules(MakeLogs(c.perMonth, c.forums, c.order, 7));
  }
}

TEST(LoadUsage, LogsWhoseMomentsOverlapGiveThePlainRulesStore) {
  // December's log holds a January connection, before the rest of the year in the sort.
  Logs logs = MakeLogs(100, 10, Order::kTime, 3);
  logs["AUTOSIG.DEC"] += Line(1, 2, 100, "F1", 99);
  ExpectThePlainRules(logs);
  // March's connections in April's log as well.
  logs = MakeLogs(100, 10, Order::kShuffled, 4, {3});
  logs["AUTOSIG.APR"] = MakeLogs(100, 10, Order::kShuffled, 5, {3})["AUTOSIG.MAR"];
  ExpectThePlainRules(logs);
  // The months of the year read backwards.
  logs.clear();
  for (int month = 1; month <= 12; ++month) logs[kLogNames[month - 1]] = MakeLogs(50, 8, Order::kTime, 9, {13 - month})[kLogNames[12 - month]];
  ExpectThePlainRules(logs);
}

TEST(LoadUsage, LinesOfEveryShapeGiveThePlainRulesStore) {
  std::string odd;
  odd += "  \r\n\r\n";                                       // blank lines are no records
  odd += "01-02-1994,2400,T10:00:00,0,1.5,*lower\r\n";       // case and star in the forum
  odd += "1-2-94,300,T1:2:3,0,,SHORT\r\n";                   // short fields
  odd += "ab-cd-efgh,xx,Tzz:zz:zz,0,x.y,TEXT\r\n";           // no digits where digits go
  odd += "01-03-1994,2400,T10:00:00,0,1.5,\xC4\xFF\x80NAME\r\n";  // high bytes
  odd += "01-0/-1994,2400,T1:/0:00,0,1.5,SLASH\r\n";        // the bytes either side of the digits
  odd += "01-0:-1994,2400,T1::0:00,0,1.5,COLON\r\n";
  odd += "just one field\r\n";
  odd += "01-04-1994,2400,T10:00:00,0,1.5,LONGER_THAN_EIGHT,extra,fields\r\n";
  odd += std::string(5000, 'x') + "\r\n";                    // longer than the block: passed over
  odd += "01-05-1994,2400,T10:00:00,0,2.5,LAST\x1A trailer";  // the last line, cut at its Ctrl-Z
  Logs logs = MakeLogs(100, 10, Order::kTime, 5, {2, 3});
  logs["AUTOSIG.JAN"] = odd;
  ExpectThePlainRules(logs);
  // The same kind of lines in a month of their own, after the others' moments.
  logs.erase("AUTOSIG.JAN");
  std::string late;
  late += "12-30-1994,2400,T10:00:00,0,1.5,*lower\r\n  \r\n";
  late += "12-30-1994,2400,T09:00:00,0,1.5,\xC4\xFF\x80NAME\r\n";
  late += "12-31-1994,300,T1:2:3,0,,SHORT\r\n";
  late += "12-31-1994,2400,T10:00:00,0,2.5,LAST\x1A";
  logs["autosig.dec"] = late;  // the name in any case of its letters
  ExpectThePlainRules(logs);
}

// The navigator's line bent at every byte, among lines it writes: each bent line is cut and made
// its record as the plain rules do, whichever way the load takes it.
TEST(LoadUsage, NavigatorLinesBentAtEveryByteGiveThePlainRulesStore) {
  const std::string navigator = "03-15-1994,2400,T14:05:33,READ,12.3,ChessClb";
  const char bytes[] = {',', ' ', '\0', '.', '0', '9', '/', ':', 'z', '*', '\r', '\n', '\x1A', '\xFF'};
  std::string log;
  for (size_t at = 0; at <= navigator.size(); ++at) {
    for (const char byte : bytes) {
      if (at < navigator.size()) log += navigator.substr(0, at) + byte + navigator.substr(at + 1) + "\r\n";
      log += navigator.substr(0, at) + byte + navigator.substr(at) + "\r\n";
      log += navigator + "\r\n";
    }
  }
  ExpectThePlainRules({{"AUTOSIG.MAR", log}});
}

// Lines of the navigator's shape and of others whose ends fall at every place near the ends of
// the 4,096-byte blocks: a CR as the last byte of a block, its partner the first of the next,
// CR CR, lines just under, at and over the 64 bytes one look takes, the last line's rules.
TEST(LoadUsage, LineEndsAtEveryPlaceOfTheBlocksGiveThePlainRulesStore) {
  const std::string navigator = "03-15-1994,2400,T14:05:33,READ,12.3,CHESS";
  for (size_t pad = 0; pad < 70; ++pad) {
    std::string log;
    // A first line that moves the rest along by one byte for each pad.
    log += "03-15-1994,2400,T14:05:33,READ,1.5," + std::string(pad, 'p') + "\r\n";
    size_t line = 0;
    while (log.size() < 3 * 4096) {
      switch (line++ % 7) {
        case 0: log += navigator + "\r\n"; break;
        case 1: log += navigator + std::string(line % 30, 'x') + "\r\n"; break;  // 41 to 70 bytes
        case 2: log += navigator + "\r\r"; break;                               // a CR for partner
        case 3: log += navigator + "\r\r\r\n"; break;                             // then an empty line
        case 4: log += "03-15-1994,2400,T14:05:33,READ,12.3," + std::string(18 + line % 9, 'L') + "\r\n"; break;
        case 5: log += "\r\n  \r\n"; break;                                     // blank lines
        default: log += navigator + "\rX"; break;                                // any byte for partner
      }
    }
    for (const char* last : {"", "\r", "\x1A", "03-15-1994,2400,T14:05:33,READ,12.3,LAST\x1A more"}) {
      SCOPED_TRACE(pad);
      ExpectThePlainRules({{"AUTOSIG.JAN", log + last}});
    }
  }
}

TEST(LoadUsage, MissingEmptyAndBlankLogsGiveThePlainRulesStore) {
  ExpectThePlainRules({});
  ExpectThePlainRules({{"AUTOSIG.MAR", ""}, {"AUTOSIG.APR", "   \r\n\r\n"}});
  Logs logs = MakeLogs(50, 5, Order::kShuffled, 6, {5, 9});
  logs["AUTOSIG.JUN"] = "";
  ExpectThePlainRules(logs);
}

TEST(LoadUsage, LogsThatFillTheStoreStopWhereThePlainRulesDo) {
  // The limit's message names the log and line where the store filled; exactly full is no message.
  for (const Order order : {Order::kTime, Order::kShuffled}) {
    const Logs logs = MakeLogs(100, 10, order, 8, {1, 2, 3});
    for (const int16_t limit : {0, 1, 99, 100, 250, 299, 300}) {
      SCOPED_TRACE(limit);
      ExpectThePlainRules(logs, limit);
    }
  }
}

TEST(LoadUsage, RandomLogsGiveThePlainRulesStore) {
  for (uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::vector<int> months;
    for (int month = 1; month <= 12; ++month) {
      if (random() % 3 != 0) months.push_back(month);
    }
    const Order order = static_cast<Order>(random() % 3);
    Logs logs = MakeLogs(1 + static_cast<int>(random() % 150), 1 + static_cast<int>(random() % 60), order, seed, months);
    // Now and then a line of another month in a log, which takes the logs out of the year's order.
    if (!months.empty() && random() % 2 == 0) logs[kLogNames[months.front() - 1]] += Line(12, 31, 86399, "F0", 1);
    const int16_t limit = random() % 4 == 0 ? static_cast<int16_t>(random() % 500) : int16_t{32766};
    ExpectThePlainRules(logs, limit);
  }
}

}  // namespace
}  // namespace tollix
