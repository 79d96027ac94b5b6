// Merging the sorted stores of several directories, and telling the copies of one session apart
// from sessions that only share a moment.
#include "tollix_report/source_union.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace tollix {

namespace {

// A record's 22-byte key as three words that compare as its bytes do.
struct Key {
  uint64_t forum, date, time;
  explicit Key(const UsageRecord& record)
      : forum(KeyWord(record.forumName)), date(KeyWord(record.dateText)), time(KeyWord(record.timeText)) {}
  bool operator==(const Key&) const = default;
  bool operator<(const Key& other) const {
    if (forum != other.forum) return forum < other.forum;
    if (date != other.date) return date < other.date;
    return time < other.time;
  }
};

// The records of one directory not yet merged, and the key of the first of them.
struct Head {
  const UsageRecord* at;
  const UsageRecord* end;
  uint32_t directory;
  Key key;
};

// The heap's order, whose top is the head to take next: the smallest key, equal keys by directory.
struct TakenLater {
  bool operator()(const Head& a, const Head& b) const {
    if (a.key == b.key) return a.directory > b.directory;
    return b.key < a.key;
  }
};

// The top of the heap moved down to its place, once it has changed: one walk where a pop and a
// push would take two.
void SiftDown(std::vector<Head>& heap) {
  if (heap.empty()) return;
  const Head moving = heap.front();
  size_t at = 0;
  for (size_t child; (child = 2 * at + 1) < heap.size(); at = child) {
    if (child + 1 < heap.size() && TakenLater{}(heap[child], heap[child + 1])) ++child;
    if (!TakenLater{}(moving, heap[child])) break;
    heap[at] = heap[child];
  }
  heap[at] = moving;
}

bool SameValue(const UsageRecord& a, const UsageRecord& b) { return std::memcmp(&a, &b, sizeof(UsageRecord)) == 0; }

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
  void AddRun(const UsageRecord* first, const UsageRecord* last, uint32_t directory) {
    for (const UsageRecord* at = first; at != last; ++at) members_.push_back({at, directory});
  }

  template <typename Keep, typename Drop>
  void Resolve(Keep keep, Drop drop) {
    const size_t size = members_.size();
    kept_.assign(size, 0);
    if (size <= kFewMembers) {
      ResolveFew();
    } else {
      ResolveMany();
    }
    for (size_t i = 0; i < size; ++i) {
      if (kept_[i] != 0) {
        keep(members_[i]);
      } else {
        drop(members_[i]);
      }
    }
  }

 private:
  // As many as copies of one session in a few directories make: each compared with those before it.
  static constexpr size_t kFewMembers = 16;

  void ResolveFew() {
    for (size_t i = 0; i < members_.size(); ++i) {
      const Member& member = members_[i];
      size_t mostBefore = 0, inDirectory = 0, run = 0;
      uint32_t runDirectory = members_[0].directory;
      for (size_t j = 0; j < i; ++j) {
        if (members_[j].directory != runDirectory) {
          runDirectory = members_[j].directory;
          run = 0;
        }
        if (!SameValue(*members_[j].record, *member.record)) continue;
        if (runDirectory == member.directory) {
          ++inDirectory;
        } else {
          mostBefore = std::max(mostBefore, ++run);
        }
      }
      kept_[i] = inDirectory + 1 > mostBefore;
    }
  }

  // Sorted by value, then by place: each value's members in the order of directories, then of each.
  void ResolveMany() {
    const size_t size = members_.size();
    order_.resize(size);
    std::iota(order_.begin(), order_.end(), uint32_t{0});
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
      const int order = std::memcmp(members_[a].record, members_[b].record, sizeof(UsageRecord));
      return order != 0 ? order < 0 : a < b;
    });
    for (size_t first = 0; first < size;) {
      size_t last = first + 1;
      while (last < size && SameValue(*members_[order_[first]].record, *members_[order_[last]].record)) ++last;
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
  }

  std::vector<Member> members_;
  std::vector<uint32_t> order_;
  std::vector<uint8_t> kept_;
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
    if (!records.empty()) {
      heap.push_back({records.data(), records.data() + records.size(), static_cast<uint32_t>(d), Key(records.front())});
    }
  }
  // Zeroed pages from the system: only the records the union keeps are ever written.
  merged.records.assign(total, UsageRecord{});
  if (keepOrigins) merged.keptFrom.reserve(total);
  const auto keep = [&](const UsageRecord& record, uint32_t directory) {
    merged.records[merged.count++] = record;
    if (keepOrigins) merged.keptFrom.push_back(directory);
  };
  // The top head's records of its first key, taken off it; the rest of it sinks to its place.
  struct Run {
    const UsageRecord* first;
    const UsageRecord* last;
    uint32_t directory;
    Key key;
  };
  const auto takeRun = [&heap] {
    Head& top = heap.front();
    Run run{top.at, top.at + 1, top.directory, top.key};
    while (run.last != top.end && Key(*run.last) == run.key) ++run.last;
    if (run.last != top.end) {
      top.at = run.last;
      top.key = Key(*run.last);
    } else {
      top = heap.back();
      heap.pop_back();
    }
    SiftDown(heap);
    return run;
  };
  std::make_heap(heap.begin(), heap.end(), TakenLater{});
  KeyGroup group;
  while (!heap.empty()) {
    const Run run = takeRun();
    if (heap.empty() || !(heap.front().key == run.key)) {
      // The usual case: no other directory has a record of this forum at this moment.
      for (const UsageRecord* at = run.first; at != run.last; ++at) keep(*at, run.directory);
      continue;
    }
    group.Clear();
    group.AddRun(run.first, run.last, run.directory);
    while (!heap.empty() && heap.front().key == run.key) {
      const Run next = takeRun();
      group.AddRun(next.first, next.last, next.directory);
    }
    group.Resolve([&](const Member& member) { keep(*member.record, member.directory); },
                  [&](const Member& member) { ++merged.countedOnce[member.directory]; });
  }
  return merged;
}

}  // namespace tollix
