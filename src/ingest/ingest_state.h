// The log ingestion's members of the program state: the log names, the usage store, the forum
// table and the cumulative file's name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/name8.h"
#include "ingest/usage_record.h"

namespace tollix {

struct UsageStore {
  std::vector<UsageRecord> records;  // positions 0 to limit; position 0 is never used
  int16_t count = 0;
  int16_t limit = 0;
  bool stopReading = false;
  // Where the limit stopped the reading: the month of the log (1-12, 0 while it has not) and
  // the line of it that found the store full, counted from 1 as the line reader cuts lines.
  int16_t stopMonth = 0;
  uint32_t stopLine = 0;

  // count, kept within what the array holds, for the readers that walk records 1 to count.
  size_t RecordsHeld() const {
    const size_t held = count > 0 ? static_cast<size_t>(count) : 0;
    return records.empty() ? 0 : (held < records.size() ? held : records.size() - 1);
  }
};

inline constexpr int kForumCapacity = 100;

struct ForumTable {
  std::array<Name8, kForumCapacity + 1> names;  // positions 1 to 100; entry 1 is "CatchAll"
  int16_t count = 0;
  // Set by BuildForumTable when entries 2 to count are distinct and in ascending byte order, as
  // sorted records give them; FindForum may then search by halves.
  bool ascending = false;
  ForumTable() { names.fill(kBlankName); }
};

struct IngestState {
  std::array<std::string, 13> logFileNames{"",            "AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR", "AUTOSIG.APR",
                                           "AUTOSIG.MAY", "AUTOSIG.JUN", "AUTOSIG.JUL", "AUTOSIG.AUG", "AUTOSIG.SEP",
                                           "AUTOSIG.OCT", "AUTOSIG.NOV", "AUTOSIG.DEC"};
  UsageStore store;
  ForumTable forums;
  std::string cumulativeFileName = "TOLLIX.CUM";
};

}  // namespace tollix
