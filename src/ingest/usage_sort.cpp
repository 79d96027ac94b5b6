// The sort of the usage store: records 1 to count in byte order of their 22-byte key, in place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ingest/usage_store.h"

namespace tollix {

namespace {

// A function object rather than a function pointer, so that the sort inlines the comparison.
struct KeyLess {
  bool operator()(const UsageRecord& a, const UsageRecord& b) const { return SortKeyLess(a, b); }
};

// Within one forum's group the names are equal, so the date and time texts decide.
struct DateTimeLess {
  bool operator()(const UsageRecord& a, const UsageRecord& b) const {
    const uint64_t dateA = KeyWord(a.dateText), dateB = KeyWord(b.dateText);
    if (dateA != dateB) return dateA < dateB;
    return KeyWord(a.timeText) < KeyWord(b.timeText);
  }
};

// Logs name a few hundred forums at most, so a large store is sorted in two steps: the records
// are first dealt into one group per forum name, in the order of the names, and then each
// group is sorted on its own. Far fewer comparisons than one sort of the whole, and the same
// order, since the forum name leads the key.
class ForumGroups {
  static constexpr int kSlotBits = 10;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;

 public:
  // A half-empty table keeps the probes short.
  static constexpr size_t kMostForums = kSlots / 2;

  // Counts the records of each forum name; false when there are more names than kMostForums.
  bool Count(const UsageRecord* records, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      size_t slot = SlotOf(records[i].forumName);
      if (slotForum_[slot] == kEmpty) {
        if (forums_ == kMostForums) return false;
        slotForum_[slot] = static_cast<uint16_t>(forums_);
        names_[forums_] = records[i].forumName;
        ++forums_;
      }
      ++sizes_[slotForum_[slot]];
    }
    return true;
  }

  // Deals the records into their groups, in ascending order of the names, and sorts each group.
  void DealAndSort(UsageRecord* records) {
    std::array<uint16_t, kMostForums> byName;
    for (size_t f = 0; f < forums_; ++f) byName[f] = static_cast<uint16_t>(f);
    std::sort(byName.begin(), byName.begin() + static_cast<std::ptrdiff_t>(forums_),
              [&](uint16_t a, uint16_t b) { return KeyWord(names_[a]) < KeyWord(names_[b]); });
    // Where each forum's group begins (next_) and ends (end_) in the records.
    size_t at = 0;
    for (size_t rank = 0; rank < forums_; ++rank) {
      const uint16_t f = byName[rank];
      next_[f] = static_cast<uint32_t>(at);
      at += sizes_[f];
      end_[f] = static_cast<uint32_t>(at);
    }
    // Every exchange puts one record into its own group for good.
    for (size_t rank = 0; rank < forums_; ++rank) {
      const uint16_t f = byName[rank];
      while (next_[f] < end_[f]) {
        const uint16_t g = slotForum_[SlotOf(records[next_[f]].forumName)];
        if (g == f) {
          ++next_[f];
        } else {
          std::swap(records[next_[f]], records[next_[g]++]);
        }
      }
    }
    for (size_t f = 0; f < forums_; ++f) {
      UsageRecord* const groupEnd = records + end_[f];
      std::sort(groupEnd - sizes_[f], groupEnd, DateTimeLess{});
    }
  }

 private:
  static constexpr uint16_t kEmpty = 0xFFFF;

  // The slot of the name in the table: its own, or the empty one where it belongs.
  size_t SlotOf(const Name8& name) const {
    uint64_t word;
    std::memcpy(&word, name.data(), sizeof word);
    size_t slot = static_cast<size_t>((word * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
    while (slotForum_[slot] != kEmpty && names_[slotForum_[slot]] != name) slot = (slot + 1) % kSlots;
    return slot;
  }

  std::array<uint16_t, kSlots> slotForum_ = [] {
    std::array<uint16_t, kSlots> slots;
    slots.fill(kEmpty);
    return slots;
  }();
  std::array<Name8, kMostForums> names_;
  std::array<uint32_t, kMostForums> sizes_{};
  std::array<uint32_t, kMostForums> next_;
  std::array<uint32_t, kMostForums> end_;
  size_t forums_ = 0;
};

// Below this many records one sort is as quick.
constexpr size_t kGroupFrom = 1024;

}  // namespace

void SortUsage(UsageStore& store) {
  const size_t count = store.RecordsHeld();
  if (count < 2) return;
  UsageRecord* const first = &store.records[1];
  if (count >= kGroupFrom) {
    ForumGroups groups;
    if (groups.Count(first, count)) {
      groups.DealAndSort(first);
      return;
    }
  }
  std::sort(first, first + count, KeyLess{});
}

}  // namespace tollix
