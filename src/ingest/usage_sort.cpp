// The sort of the usage store: each record's key packed into one word and the words sorted by
// their digits, or a comparison sort when a key does not fit; then every record moves once.
#include "ingest/usage_sort.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace tollix {

namespace {

// Position i takes the record that was at position sourceOf[i]. Moving 26-byte records is
// what costs, so each moves once, cycle by cycle; an entry that names its own position is done,
// which uses sourceOf up.
template <typename Index>
void MoveIntoOrder(UsageRecord* records, Index* sourceOf, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    size_t from = sourceOf[i];
    if (from == i) continue;
    const UsageRecord held = records[i];
    size_t at = i;
    while (from != i) {
      // The record after next is fetched while this one moves: the walk is a chain of loads.
      const size_t next = sourceOf[from];
      __builtin_prefetch(&records[next]);
      records[at] = records[from];
      sourceOf[at] = static_cast<Index>(at);
      at = from;
      from = next;
    }
    records[at] = held;
    sourceOf[at] = static_cast<Index>(at);
  }
}

// The 8-byte name as one word, straight from memory: a name's identity, not its order.
uint64_t NameWord(const UsageRecord& record) {
  uint64_t word;
  std::memcpy(&word, record.forumName.data(), sizeof word);
  return word;
}

// Numbers the distinct forum names 0, 1, 2, ... in the order they first come. The table is kept
// at most half full and doubles as names come, so that any number of names costs the same per
// record.
class ForumNumbers {
 public:
  uint32_t NumberOf(uint64_t name) {
    size_t slot = SlotOf(name);
    if (slots_[slot] != 0) return slots_[slot] - 1;
    if (2 * (names_.size() + 1) > slots_.size()) {
      Grow();
      slot = SlotOf(name);
    }
    names_.push_back(name);
    slots_[slot] = static_cast<uint32_t>(names_.size());
    return slots_[slot] - 1;
  }
  const std::vector<uint64_t>& names() const { return names_; }

 private:
  static constexpr unsigned kFirstSlotBits = 10;

  size_t SlotOf(uint64_t name) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = static_cast<size_t>((name * 0x9E3779B97F4A7C15u) >> (64 - slotBits_));
    while (slots_[slot] != 0 && names_[slots_[slot] - 1] != name) slot = (slot + 1) & mask;
    return slot;
  }
  void Grow() {
    ++slotBits_;
    slots_.assign(size_t{1} << slotBits_, 0);
    for (size_t i = 0; i < names_.size(); ++i) slots_[SlotOf(names_[i])] = static_cast<uint32_t>(i + 1);
  }

  unsigned slotBits_ = kFirstSlotBits;
  std::vector<uint32_t> slots_ = std::vector<uint32_t>(size_t{1} << kFirstSlotBits, 0);  // number + 1; 0 is empty
  std::vector<uint64_t> names_;
};

// Eight bytes of the record from the offset, as one word with the first in the lowest byte.
uint64_t BytesWord(const UsageRecord& record, size_t offset) {
  uint64_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(&record) + offset, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Every byte of the word is a digit, "0" to "9".
bool AllDigits(uint64_t word) {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
  // High halves 3, and low halves that stay below 10: adding 6 carries 10 to 15 into the high half.
  return (word & kHigh) == kThrees && ((word + 0x0606060606060606u) & kHigh) == kThrees;
}

// The number that eight digits (first in the lowest byte) write: pairs, then fours, then all.
uint64_t DigitsValue(uint64_t word) {
  word = ((word & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
  word = ((word & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
  return ((word & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32;
}

constexpr size_t kDateAt = offsetof(UsageRecord, dateText);
constexpr size_t kTimeAt = offsetof(UsageRecord, timeText);
// The time text as eight digits: the word ending with it, its first two bytes made zeros, which
// change neither order nor value (one whole load; a six-byte copy would go through memory).
uint64_t TimeDigits(const UsageRecord& record) { return (BytesWord(record, kTimeAt - 2) & ~uint64_t{0xFFFF}) | 0x3030u; }

uint64_t Placed(uint64_t value, unsigned shift) { return shift >= 64 ? 0 : value << shift; }
uint64_t Taken(uint64_t word, unsigned shift) { return shift >= 64 ? 0 : word >> shift; }

// Sorts the words by their bits low to low + bits - 1, stably, least significant digit first,
// with spare as room of the same size. Returns whichever of the two holds the result.
uint64_t* RadixSort(uint64_t* words, uint64_t* spare, size_t count, unsigned low, unsigned bits) {
  constexpr unsigned kMostDigitBits = 11;  // 2,048 counters a digit stay in the first-level cache
  if (bits == 0 || count < 2) return words;
  const unsigned passes = (bits + kMostDigitBits - 1) / kMostDigitBits;
  const unsigned width = (bits + passes - 1) / passes;
  const size_t buckets = size_t{1} << width;
  const uint64_t digitMask = buckets - 1;
  // Every digit's counts from one reading of the words.
  std::vector<uint32_t> counts(passes * buckets, 0);
  for (size_t i = 0; i < count; ++i) {
    uint64_t digits = words[i] >> low;
    for (unsigned p = 0; p < passes; ++p, digits >>= width) ++counts[p * buckets + (digits & digitMask)];
  }
  for (unsigned p = 0; p < passes; ++p) {
    uint32_t* const starts = &counts[p * buckets];
    const unsigned shift = low + p * width;
    // A digit that every word shares orders nothing.
    if (starts[(words[0] >> shift) & digitMask] == count) continue;
    uint32_t at = 0;
    for (size_t b = 0; b < buckets; ++b) at += std::exchange(starts[b], at);
    for (size_t i = 0; i < count; ++i) spare[starts[(words[i] >> shift) & digitMask]++] = words[i];
    std::swap(words, spare);
  }
  return words;
}

// Sorts a few words by their low bits (under mask) by insertion.
void InsertionSort(uint64_t* words, size_t count, uint64_t mask) {
  for (size_t i = 1; i < count; ++i) {
    const uint64_t word = words[i];
    size_t at = i;
    for (; at > 0 && (words[at - 1] & mask) > (word & mask); --at) words[at] = words[at - 1];
    words[at] = word;
  }
}

}  // namespace

bool SortByPackedKeys(UsageRecord* records, size_t count) {
  // Forum numbers go above bit 47 while the words are first filled, and positions fit 16 bits.
  constexpr size_t kMostRecords = size_t{1} << 16;
  if (count < 2) return true;
  if (count > kMostRecords) return false;
  const std::unique_ptr<uint64_t[]> words(new uint64_t[count]);
  ForumNumbers forums;
  uint64_t firstDate = UINT64_MAX, lastDate = 0, firstTime = UINT64_MAX, lastTime = 0;
  // Logs come month after month, so the records mostly fall into runs of one month (year and
  // month, the date over 100) in ascending order: then each run can be put in order on its own.
  bool monthsAscend = true;
  uint64_t runMonth = 0;
  size_t runStart = 0, longestRun = 0;
  // First each record's forum number, date and time as numbers (27 and 20 bits at most).
  for (size_t i = 0; i < count; ++i) {
    const uint64_t dateDigits = BytesWord(records[i], kDateAt), timeDigits = TimeDigits(records[i]);
    if (!AllDigits(dateDigits) || !AllDigits(timeDigits)) return false;
    const uint64_t date = DigitsValue(dateDigits), time = DigitsValue(timeDigits);
    firstDate = std::min(firstDate, date);
    lastDate = std::max(lastDate, date);
    firstTime = std::min(firstTime, time);
    lastTime = std::max(lastTime, time);
    if (date / 100 != runMonth) {
      monthsAscend = monthsAscend && (i == 0 || date / 100 > runMonth);
      longestRun = std::max(longestRun, i - runStart);
      runMonth = date / 100;
      runStart = i;
    }
    words[i] = (uint64_t{forums.NumberOf(NameWord(records[i]))} << 47) | (date << 20) | time;
  }
  longestRun = monthsAscend ? std::max(longestRun, count - runStart) : count;

  // Then the key from the top: the name's rank among the names, the date and the time as
  // distances from the smallest, and the position in the logs, which keeps equal keys in order
  // and tells each record where it comes from.
  const std::vector<uint64_t>& names = forums.names();
  std::vector<uint32_t> byName(names.size());
  std::iota(byName.begin(), byName.end(), 0u);
  const auto order = [&](uint32_t f) { return std::endian::native == std::endian::little ? __builtin_bswap64(names[f]) : names[f]; };
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return order(a) < order(b); });
  std::vector<uint32_t> rankOf(names.size());
  for (uint32_t r = 0; r < byName.size(); ++r) rankOf[byName[r]] = r;

  const auto width = [](uint64_t largest) { return static_cast<unsigned>(std::bit_width(largest)); };
  const unsigned placeBits = width(count - 1);
  const unsigned timeBits = width(lastTime - firstTime);
  const unsigned dateBits = width(lastDate - firstDate);
  const unsigned rankBits = width(names.size() - 1);
  if (placeBits + timeBits + dateBits + rankBits > 64) return false;
  const unsigned timeAt = placeBits, dateAt = timeAt + timeBits, rankAt = dateAt + dateBits;
  for (size_t i = 0; i < count; ++i) {
    const uint64_t w = words[i];
    words[i] = Placed(rankOf[w >> 47], rankAt) | Placed(((w >> 20) & 0x7FFFFFF) - firstDate, dateAt) |
               Placed((w & 0xFFFFF) - firstTime, timeAt) | i;
  }

  // By date and time, one month's run at a time (or all at once when the months do not
  // ascend); runs already in order, as logs written in time order give them, are left alone.
  const uint64_t byMoment = Placed(1, rankAt) - 1;  // date, time and position
  std::unique_ptr<uint64_t[]> spare;
  for (size_t begin = 0; begin < count;) {
    size_t end = begin + 1;
    bool ordered = true;
    const uint64_t month = (((words[begin] >> dateAt) & (Placed(1, dateBits) - 1)) + firstDate) / 100;
    for (; end < count; ++end) {
      const uint64_t w = words[end];
      if (monthsAscend && (((w >> dateAt) & (Placed(1, dateBits) - 1)) + firstDate) / 100 != month) break;
      ordered = ordered && (w & byMoment) > (words[end - 1] & byMoment);
    }
    if (!ordered) {
      if (end - begin <= 32) {
        InsertionSort(&words[begin], end - begin, byMoment);
      } else {
        if (!spare) spare.reset(new uint64_t[longestRun]);
        const uint64_t* sorted = RadixSort(&words[begin], spare.get(), end - begin, placeBits, rankAt - placeBits);
        if (sorted != &words[begin]) std::memcpy(&words[begin], sorted, (end - begin) * sizeof(uint64_t));
      }
    }
    begin = end;
  }

  // Then by forum, stably, counting the records of each rank; each record learns its place.
  const std::unique_ptr<uint16_t[]> sourceOf(new uint16_t[count]);
  std::vector<uint32_t> next(names.size() + 1, 0);
  for (size_t i = 0; i < count; ++i) ++next[Taken(words[i], rankAt) + 1];
  for (size_t r = 1; r < next.size(); ++r) next[r] += next[r - 1];
  const uint64_t placeMask = (uint64_t{1} << placeBits) - 1;
  for (size_t i = 0; i < count; ++i) sourceOf[next[Taken(words[i], rankAt)]++] = static_cast<uint16_t>(words[i] & placeMask);
  MoveIntoOrder(records, sourceOf.get(), count);
  return true;
}

void SortByComparison(UsageRecord* records, size_t count) {
  if (count < 2) return;
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  // Ties go by position, so records of equal keys keep their order.
  std::sort(order.begin(), order.end(), [records](uint32_t a, uint32_t b) {
    const int byKey = std::memcmp(&records[a], &records[b], kSortKeyLength);
    return byKey != 0 ? byKey < 0 : a < b;
  });
  MoveIntoOrder(records, order.data(), count);
}

void SortUsage(UsageStore& store) {
  const size_t count = store.RecordsHeld();
  if (count < 2) return;
  UsageRecord* const first = &store.records[1];
  if (!SortByPackedKeys(first, count)) SortByComparison(first, count);
}

}  // namespace tollix
