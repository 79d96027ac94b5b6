// Small builders shared by the ingestion tests: log lines, records and filled stores.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/load_notices.h"
#include "ingest/log_record.h"
#include "model/ingest_state.h"

namespace tollix::testkit {

// One log line with its CR LF, in the navigator's form.
inline std::string LogLine(const std::string& date, const std::string& forum, const std::string& baud = "2400",
                           const std::string& time = "T14:05:09", const std::string& minutes = "12.3") {
  return date + "," + baud + "," + time + ",0," + minutes + "," + forum + "\r\n";
}

// `count` lines of 15 March, of the forums prefix + "A", prefix + "B" and on, a second apart.
inline std::string MarchLines(const std::string& prefix, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    bytes += LogLine("03-15-1994", prefix + static_cast<char>('A' + i - 1), "2400", "T10:00:0" + std::to_string(i % 10));
  }
  return bytes;
}

// A record with the texts laid in as given (blank-padded) and the numbers.
inline UsageRecord Record(const std::string& forum, const std::string& date = "19940301",
                          const std::string& time = "120000", int16_t baud = 2400, int16_t minutes = 10) {
  UsageRecord record{};
  record.forumName.fill(' ');
  record.dateText.fill(' ');
  record.timeText.fill(' ');
  std::memcpy(record.forumName.data(), forum.data(), std::min<size_t>(forum.size(), 8));
  std::memcpy(record.dateText.data(), date.data(), std::min<size_t>(date.size(), 8));
  std::memcpy(record.timeText.data(), time.data(), std::min<size_t>(time.size(), 6));
  record.baud.Set(baud);
  record.minutes.Set(minutes);
  return record;
}

// Sizes the store to hold exactly these records, as 1 to count.
inline void FillStore(UsageStore& store, const std::vector<UsageRecord>& records) {
  store.records.assign(records.size() + 1, UsageRecord{});
  std::copy(records.begin(), records.end(), store.records.begin() + 1);
  store.count = static_cast<int16_t>(records.size());
  store.limit = store.count;
  store.stopReading = false;
}

inline std::string Name(const Name8& name) { return std::string(name.begin(), name.end()); }

// The record the general field rules make of a log line.
inline UsageRecord GeneralRecord(std::string_view line) { return BuildUsageRecord(SplitLogLine(line)); }

inline std::string RecordBytes(const UsageRecord& record) {
  return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A record of bytes no rule makes, to see that a declined line leaves it as it was.
inline UsageRecord UntouchedRecord() {
  UsageRecord record;
  std::memset(static_cast<void*>(&record), 0xA5, sizeof record);
  return record;
}

// What a load told its notices, in order: "started LIMIT", "count N", "full MONTH:LINE",
// "forums full".
struct ToldNotices : LoadNotices {
  void LoadStarted(const UsageStore& store) override { told.push_back("started " + std::to_string(store.limit)); }
  void RecordsCounted(const UsageStore& store) override { told.push_back("count " + std::to_string(store.count)); }
  void StoreFull(const UsageStore& store, int month) override {
    told.push_back("full " + std::to_string(month) + ":" + std::to_string(store.stopLine));
  }
  void ForumLimit() override { told.push_back("forums full"); }
  std::vector<std::string> told;
};

}  // namespace tollix::testkit
