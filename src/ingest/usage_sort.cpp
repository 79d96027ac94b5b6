// The sort of the usage store: records 1 to count in byte order of their 22-byte key, in place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "ingest/usage_sort.h"

namespace tollix {

namespace {

// A function object rather than a function pointer, so that the sort inlines the comparison.
struct KeyLess {
  bool operator()(const UsageRecord& a, const UsageRecord& b) const { return SortKeyLess(a, b); }
};

// One record's date and time as two words, with its place in its group in the low 16 bits of
// the time word (a time text has only 48 bits), so equal keys keep their order.
struct GroupKey {
  uint64_t date;
  uint64_t timeAndPlace;
  bool operator<(const GroupKey& other) const {
    return date != other.date ? date < other.date : timeAndPlace < other.timeAndPlace;
  }
};

// Sorts one forum's group by date and time. Moving 26-byte records about is what costs, so the
// keys are sorted on their own and each record then moves once, cycle by cycle, to its place.
void SortGroup(UsageRecord* group, size_t size, GroupKey* keys) {
  bool ordered = true;
  for (size_t i = 0; i < size; ++i) {
    keys[i] = GroupKey{KeyWord(group[i].dateText), KeyWord(group[i].timeText) | i};
    if (i > 0 && keys[i] < keys[i - 1]) ordered = false;
  }
  if (ordered) return;
  std::sort(keys, keys + size);
  // Position i takes the record now at place(i); a place set to its own position marks it done.
  const auto place = [&](size_t i) { return static_cast<size_t>(keys[i].timeAndPlace & 0xFFFF); };
  const auto settle = [&](size_t i) { keys[i].timeAndPlace = (keys[i].timeAndPlace & ~uint64_t{0xFFFF}) | i; };
  for (size_t i = 0; i < size; ++i) {
    size_t from = place(i);
    if (from == i) continue;
    const UsageRecord held = group[i];
    size_t at = i;
    while (from != i) {
      group[at] = group[from];
      settle(at);
      at = from;
      from = place(at);
    }
    group[at] = held;
    settle(at);
  }
}

// Logs name a few hundred forums at most, so a large store is sorted in two steps: the records
// are first moved into one group per forum name, in the order of the names, and then each
// group is sorted on its own. Far fewer comparisons than one sort of the whole, and the same
// order, since the forum name leads the key.
class ForumGroups {
  static constexpr int kSlotBits = 10;
  static constexpr size_t kSlots = size_t{1} << kSlotBits;

 public:
  // A half-empty table keeps the probes short.
  static constexpr size_t kMostForums = kSlots / 2;

  // Notes each record's forum and counts the records of each; false when there are more names
  // than kMostForums.
  bool Count(const UsageRecord* records, size_t count) {
    place_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      size_t slot = SlotOf(records[i].forumName);
      if (slotForum_[slot] == kEmpty) {
        if (forums_ == kMostForums) return false;
        slotForum_[slot] = static_cast<uint16_t>(forums_);
        names_[forums_] = records[i].forumName;
        ++forums_;
      }
      place_[i] = slotForum_[slot];
      ++sizes_[slotForum_[slot]];
    }
    return true;
  }

  // Moves the records into one group per forum, in ascending order of the names, keeping their
  // order within a group, and then sorts each group by date and time. Logs are written in time
  // order, so the groups mostly come out sorted already.
  void GroupAndSort(UsageRecord* records) {
    std::array<uint16_t, kMostForums> byName;
    for (size_t f = 0; f < forums_; ++f) byName[f] = static_cast<uint16_t>(f);
    std::sort(byName.begin(), byName.begin() + static_cast<std::ptrdiff_t>(forums_),
              [&](uint16_t a, uint16_t b) { return KeyWord(names_[a]) < KeyWord(names_[b]); });
    std::array<uint32_t, kMostForums> next;
    size_t at = 0;
    for (size_t rank = 0; rank < forums_; ++rank) {
      const uint16_t f = byName[rank];
      next[f] = static_cast<uint32_t>(at);
      at += sizes_[f];
    }
    // Each record's forum becomes the place it goes to, counted in record order.
    const size_t count = place_.size();
    for (size_t i = 0; i < count; ++i) place_[i] = static_cast<uint16_t>(next[place_[i]]++);
    // Then every record moves once, cycle by cycle; a place equal to its own position is done.
    for (size_t i = 0; i < count; ++i) {
      if (place_[i] == i) continue;
      UsageRecord moving = records[i];
      size_t to = place_[i];
      while (to != i) {
        std::swap(moving, records[to]);
        const size_t after = place_[to];
        place_[to] = static_cast<uint16_t>(to);
        to = after;
      }
      records[i] = moving;
      place_[i] = static_cast<uint16_t>(i);
    }
    size_t largest = 0;
    for (size_t f = 0; f < forums_; ++f) largest = std::max<size_t>(largest, sizes_[f]);
    std::vector<GroupKey> keys(largest);
    size_t begin = 0;
    for (size_t rank = 0; rank < forums_; ++rank) {
      const size_t size = sizes_[byName[rank]];
      SortGroup(records + begin, size, keys.data());
      begin += size;
    }
  }

 private:
  static constexpr uint16_t kEmpty = 0xFFFF;

  // The slot of the name in the table: its own, or the empty one where it belongs.
  size_t SlotOf(const Name8& name) const {
    uint64_t word;
    std::memcpy(&word, name.data(), sizeof word);
    size_t slot = static_cast<size_t>((word * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
    while (slotForum_[slot] != kEmpty && KeyWord(names_[slotForum_[slot]]) != KeyWord(name)) {
      slot = (slot + 1) % kSlots;
    }
    return slot;
  }

  std::array<uint16_t, kSlots> slotForum_ = [] {
    std::array<uint16_t, kSlots> slots;
    slots.fill(kEmpty);
    return slots;
  }();
  std::array<Name8, kMostForums> names_;
  std::array<uint32_t, kMostForums> sizes_{};
  // Each record's forum, then the position it moves to: 2 bytes a record beside its 26 (a store
  // holds at most 32,767 records).
  std::vector<uint16_t> place_;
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
      groups.GroupAndSort(first);
      return;
    }
  }
  std::sort(first, first + count, KeyLess{});
}

}  // namespace tollix
