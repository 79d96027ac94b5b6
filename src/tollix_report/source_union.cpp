// Merging the sorted stores of several directories, and telling the copies of one session apart
// from sessions that only share a moment.
#include "tollix_report/source_union.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace tollix {

namespace {

// The records of one directory not yet merged.
struct Head {
  const UsageRecord* at;
  const UsageRecord* end;
  uint32_t directory;
};

// The 22-byte keys compared as the sort compares them: below 0, 0 or above 0.
int CompareKeys(const UsageRecord& a, const UsageRecord& b) {
  if (const uint64_t x = KeyWord(a.forumName), y = KeyWord(b.forumName); x != y) return x < y ? -1 : 1;
  if (const uint64_t x = KeyWord(a.dateText), y = KeyWord(b.dateText); x != y) return x < y ? -1 : 1;
  if (const uint64_t x = KeyWord(a.timeText), y = KeyWord(b.timeText); x != y) return x < y ? -1 : 1;
  return 0;
}

bool SameKey(const UsageRecord& a, const UsageRecord& b) { return std::memcmp(&a, &b, kSortKeyLength) == 0; }
int CompareValues(const UsageRecord& a, const UsageRecord& b) { return std::memcmp(&a, &b, sizeof(UsageRecord)); }

// The heap's order, whose top is the head to take next: the smallest key, equal keys by directory.
struct TakenLater {
  bool operator()(const Head& a, const Head& b) const {
    const int order = CompareKeys(*a.at, *b.at);
    return order != 0 ? order > 0 : a.directory > b.directory;
  }
};

// One record of the key being merged, in the order of the directories and then of each one.
struct Member {
  const UsageRecord* record;
  uint32_t directory;
};

// The records of one key that more than one directory holds: which the union keeps. A record is
// the k-th of its value in its directory; it is kept when no earlier directory holds k of them.
class KeyGroup {
 public:
  void Clear() { members_.clear(); }
  void AddRun(const Head& head, const UsageRecord* runEnd) {
    for (const UsageRecord* at = head.at; at != runEnd; ++at) members_.push_back({at, head.directory});
  }

  template <typename Keep, typename Drop>
  void Resolve(Keep keep, Drop drop) {
    const size_t size = members_.size();
    order_.resize(size);
    std::iota(order_.begin(), order_.end(), uint32_t{0});
    // By value, then by place: each value's members in the order of directories, then of each.
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
      const int order = CompareValues(*members_[a].record, *members_[b].record);
      return order != 0 ? order < 0 : a < b;
    });
    kept_.assign(size, false);
    for (size_t first = 0; first < size;) {
      size_t last = first + 1;
      while (last < size && CompareValues(*members_[order_[first]].record, *members_[order_[last]].record) == 0) ++last;
      size_t mostBefore = 0;  // the most copies of the value that one earlier directory holds
      size_t inDirectory = 0;
      for (size_t i = first; i < last; ++i) {
        const Member& member = members_[order_[i]];
        if (i == first || member.directory != members_[order_[i - 1]].directory) {
          mostBefore = std::max(mostBefore, inDirectory);
          inDirectory = 0;
        }
        kept_[order_[i]] = ++inDirectory > mostBefore;
      }
      first = last;
    }
    for (size_t i = 0; i < size; ++i) {
      if (kept_[i]) {
        keep(members_[i]);
      } else {
        drop(members_[i]);
      }
    }
  }

 private:
  std::vector<Member> members_;
  std::vector<uint32_t> order_;
  std::vector<bool> kept_;
};

}  // namespace

RecordUnion MergeSources(std::span<const RecordView> directories, bool keepOrigins) {
  RecordUnion merged;
  merged.countedOnce.assign(directories.size(), 0);
  size_t total = 0;
  std::vector<Head> heap;
  for (size_t d = 0; d < directories.size(); ++d) {
    const RecordView records = directories[d];
    total += records.size();
    if (!records.empty()) heap.push_back({records.data(), records.data() + records.size(), static_cast<uint32_t>(d)});
  }
  // Zeroed pages from the system: only the records the union keeps are ever written.
  merged.records.assign(total, UsageRecord{});
  if (keepOrigins) merged.keptFrom.reserve(total);
  const auto keep = [&](const UsageRecord& record, uint32_t directory) {
    merged.records[merged.count++] = record;
    if (keepOrigins) merged.keptFrom.push_back(directory);
  };
  // The head's records of its first key end here; the rest of the head goes back on the heap.
  const auto takeRun = [&](const Head& head) {
    const UsageRecord* runEnd = head.at + 1;
    while (runEnd != head.end && SameKey(*runEnd, *head.at)) ++runEnd;
    if (runEnd != head.end) {
      heap.push_back({runEnd, head.end, head.directory});
      std::push_heap(heap.begin(), heap.end(), TakenLater{});
    }
    return runEnd;
  };
  const auto popHead = [&] {
    std::pop_heap(heap.begin(), heap.end(), TakenLater{});
    const Head head = heap.back();
    heap.pop_back();
    return head;
  };
  std::make_heap(heap.begin(), heap.end(), TakenLater{});
  KeyGroup group;
  while (!heap.empty()) {
    const Head head = popHead();
    const UsageRecord* runEnd = takeRun(head);
    if (heap.empty() || !SameKey(*heap.front().at, *head.at)) {
      // The usual case: no other directory has a record of this forum at this moment.
      for (const UsageRecord* at = head.at; at != runEnd; ++at) keep(*at, head.directory);
      continue;
    }
    group.Clear();
    group.AddRun(head, runEnd);
    while (!heap.empty() && SameKey(*heap.front().at, *head.at)) {
      const Head next = popHead();
      group.AddRun(next, takeRun(next));
    }
    group.Resolve([&](const Member& member) { keep(*member.record, member.directory); },
                  [&](const Member& member) { ++merged.countedOnce[member.directory]; });
  }
  return merged;
}

}  // namespace tollix
