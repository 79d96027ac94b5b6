// The log ingestion's members of the program state: the log names, the usage store, the forum
// table and the cumulative file's name.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "base/name8.h"
#include "model/usage_record.h"

namespace tollix {

// The store's records: one block taken zeroed from the system. A block this large comes as
// fresh pages that the system makes (zero) only where a record is written, so a store sized for
// 32,767 records costs no time or memory for the records it never holds. Read like a vector.
class RecordArray {
 public:
  RecordArray() = default;
  RecordArray(const RecordArray& other) { CopyFrom(other); }
  RecordArray(RecordArray&& other) noexcept
      : records_(std::exchange(other.records_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  RecordArray& operator=(RecordArray other) noexcept {
    std::swap(records_, other.records_);
    std::swap(size_, other.size_);
    return *this;
  }
  ~RecordArray() { std::free(records_); }

  // count records, each equal to value; all-zero records are not written at all.
  void assign(size_t count, const UsageRecord& value) {
    Allocate(count);
    static constexpr UsageRecord kZero{};
    if (std::memcmp(&value, &kZero, sizeof value) == 0) return;
    for (size_t i = 0; i < count; ++i) records_[i] = value;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  UsageRecord* data() { return records_; }
  const UsageRecord* data() const { return records_; }
  UsageRecord* begin() { return records_; }
  UsageRecord* end() { return records_ + size_; }
  const UsageRecord* begin() const { return records_; }
  const UsageRecord* end() const { return records_ + size_; }
  UsageRecord& operator[](size_t i) { return records_[i]; }
  const UsageRecord& operator[](size_t i) const { return records_[i]; }

 private:
  void Allocate(size_t count) {
    std::free(std::exchange(records_, nullptr));
    size_ = 0;
    if (count == 0) return;
    records_ = static_cast<UsageRecord*>(std::calloc(count, sizeof(UsageRecord)));
    if (records_ == nullptr) throw std::bad_alloc();
    size_ = count;
  }
  void CopyFrom(const RecordArray& other) {
    Allocate(other.size_);
    if (size_ > 0) std::memcpy(records_, other.records_, size_ * sizeof(UsageRecord));
  }

  UsageRecord* records_ = nullptr;
  size_t size_ = 0;
};

struct UsageStore {
  RecordArray records;  // positions 0 to limit; position 0 is never used
  int16_t count = 0;
  int16_t limit = 0;
  bool stopReading = false;
  // Where the limit stopped the reading: the month of the log (1-12, 0 while it has not) and
  // the line of it that found the store full, counted from 1 as the line reader cuts lines.
  int16_t stopMonth = 0;
  uint32_t stopLine = 0;
  // How far ahead of its writes the load has had the records' pages made (ingest/store_pages.h):
  // the records below pagesMadeTo, and the records of the next batch (0: none made yet).
  size_t pagesMadeTo = 0;
  size_t nextPagesBatch = 0;

  // count, kept within what the array holds, for the readers that walk records 1 to count.
  size_t RecordsHeld() const {
    const size_t held = count > 0 ? static_cast<size_t>(count) : 0;
    return records.empty() ? 0 : (held < records.size() ? held : records.size() - 1);
  }
};

// Records in the store's order, as the reports read them: records 1 to count of a store, or any
// other array of records (tollix-report's union of several directories).
using RecordView = std::span<const UsageRecord>;
inline RecordView HeldRecords(const UsageStore& store) {
  const size_t held = store.RecordsHeld();
  return held > 0 ? RecordView(&store.records[1], held) : RecordView();
}

inline constexpr int kForumCapacity = 100;

struct ForumTable {
  std::array<Name8, kForumCapacity + 1> names;  // positions 1 to 100; entry 1 is "CatchAll"
  int16_t count = 0;
  // Set by BuildForumTable when entries 2 to count are distinct and in ascending byte order, as
  // sorted records give them; FindForum may then search by halves.
  bool ascending = false;
  ForumTable() { names.fill(kBlankName); }
};

// The position, 2 to count, of the entry equal to the name on all 8 bytes; 1 ("CatchAll") when
// there is none. The one way a report line is found for a forum.
inline int FindForum(const ForumTable& table, const Name8& name) {
  const int count = std::clamp<int>(table.count, 0, kForumCapacity);
  if (!table.ascending) {
    for (int entry = 2; entry <= count; ++entry) {
      if (table.names[static_cast<size_t>(entry)] == name) return entry;
    }
    return 1;
  }
  // Entries 2 to count are distinct and ascending, so the one equal entry, if there is one, is
  // where a search by halves lands: the same entry the straight search finds first.
  const auto first = table.names.begin() + 2;
  const auto last = table.names.begin() + 1 + count;
  if (first >= last) return 1;
  const auto found = std::lower_bound(first, last, name, [](const Name8& a, const Name8& b) { return KeyWord(a) < KeyWord(b); });
  if (found == last || *found != name) return 1;
  return static_cast<int>(found - table.names.begin());
}

struct IngestState {
  std::array<std::string, 13> logFileNames{"",            "AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR", "AUTOSIG.APR",
                                           "AUTOSIG.MAY", "AUTOSIG.JUN", "AUTOSIG.JUL", "AUTOSIG.AUG", "AUTOSIG.SEP",
                                           "AUTOSIG.OCT", "AUTOSIG.NOV", "AUTOSIG.DEC"};
  UsageStore store;
  ForumTable forums;
  std::string cumulativeFileName = "TOLLIX.CUM";
};

}  // namespace tollix
