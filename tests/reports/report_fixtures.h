// Small stores, forum tables and report lines that the report tests build by hand.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "program/program_state.h"
#include "reports/builders.h"

namespace tollix::testkit {

inline Name8 NameOf(std::string_view text) {
  Name8 name;
  name.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  return name;
}

// A day of a period, "YYYYMMDD".
inline DayText Day(std::string_view text) {
  DayText day{};
  std::copy_n(text.begin(), std::min(text.size(), day.size()), day.begin());
  return day;
}

struct RecordFields {
  std::string_view forum;
  std::string_view date;  // YYYYMMDD
  int16_t baud;
  int16_t minutes;        // tenths of a minute
  std::string_view time = "120000";
};

inline UsageRecord MakeRecord(const RecordFields& fields) {
  UsageRecord record{};
  record.forumName = NameOf(fields.forum);
  record.dateText = NameOf(fields.date);
  std::fill(record.timeText.begin(), record.timeText.end(), ' ');
  std::copy_n(fields.time.begin(), std::min(fields.time.size(), record.timeText.size()), record.timeText.begin());
  record.baud.Set(fields.baud);
  record.minutes.Set(fields.minutes);
  return record;
}

// Records 1 to n in the given order; entry 0 is unused.
inline void FillStore(ProgramState& state, const std::vector<RecordFields>& fieldsList) {
  UsageStore& store = state.ingest.store;
  store.records.assign(fieldsList.size() + 1, UsageRecord{});
  for (size_t i = 0; i < fieldsList.size(); ++i) store.records[i + 1] = MakeRecord(fieldsList[i]);
  store.count = static_cast<int16_t>(fieldsList.size());
  store.limit = store.count;
}

// "CatchAll" and then the given names as entries 2 onward.
inline void FillForums(ProgramState& state, const std::vector<std::string>& names) {
  ForumTable& table = state.ingest.forums;
  table = ForumTable{};
  table.names[1] = NameOf("CatchAll");
  for (size_t i = 0; i < names.size(); ++i) table.names[i + 2] = NameOf(names[i]);
  table.count = static_cast<int16_t>(names.size() + 1);
}

// The prices of the tests: class 1 at 2400 baud and $12.80 an hour (214 per tenth of a
// minute), class 2 at $22.80 (380).
inline void UseStandardSetup(ProgramState& state) {
  state.setup.baud1 = 2400;
  state.setup.baud2 = 9600;
  state.setup.rate1 = 12800;
  state.setup.rate2 = 22800;
}

// Names the lines of the report as its builder would, after the state's forum table.
inline void NameLines(Report& report, const ProgramState& state) {
  NameReportLines(report, state.ingest.forums, state.texts.monthNames);
}

}  // namespace tollix::testkit
