// The sort of the usage store: stable by date and time (logs mostly are already, month after
// month), then stable by forum, counting; every record then moves once.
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

#include "base/digit_words.h"
#include "ingest/forum_numbers.h"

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


// Eight bytes of the record from the offset, as one word with the first in the lowest byte.
uint64_t BytesWord(const UsageRecord& record, size_t offset) {
  uint64_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(&record) + offset, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

constexpr size_t kDateAt = offsetof(UsageRecord, dateText);
constexpr size_t kTimeAt = offsetof(UsageRecord, timeText);

// The date text, and the time text, as numbers that compare as the texts do byte by byte (the
// time through the word that ends with it: one whole load, where a six-byte copy would go
// through memory).
uint64_t DateOrder(const UsageRecord& record) { return __builtin_bswap64(BytesWord(record, kDateAt)); }
uint64_t TimeOrder(const UsageRecord& record) { return __builtin_bswap64(BytesWord(record, kTimeAt - 2)) & 0xFFFFFFFFFFFFu; }
// Year and month, the date's first six characters.
uint64_t MonthOrder(const UsageRecord& record) { return DateOrder(record) >> 16; }

// Sorts the words by their bits low to low + bits - 1, stably, least significant digit first,
// with spare as room of the same size. Returns whichever of the two holds the result.
uint64_t* RadixSort(uint64_t* words, uint64_t* spare, size_t count, unsigned low, unsigned bits) {
  // Digits of about the size of the count: no more counters than words to spread.
  const unsigned mostDigitBits = std::clamp(static_cast<unsigned>(std::bit_width(count)), 4u, 12u);
  if (bits == 0 || count < 2) return words;
  const unsigned passes = (bits + mostDigitBits - 1) / mostDigitBits;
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

// Sorts a few words by insertion.
void InsertionSort(uint64_t* words, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    const uint64_t word = words[i];
    size_t at = i;
    for (; at > 0 && words[at - 1] > word; --at) words[at] = words[at - 1];
    words[at] = word;
  }
}

// Puts order[0..count) into the order of the date and time texts of run[0..count), equal ones by
// position; order holds first, first + 1, ... (the run's positions in the store). Digits are
// packed into one word a record (date and time as distances from the run's smallest, then the
// place in the run) and sorted by their bits; texts of other bytes are compared as they are.
void SortRun(const UsageRecord* run, uint16_t* order, size_t count, std::vector<uint64_t>& keys,
             std::vector<uint64_t>& spare) {
  if (keys.size() < count) {
    keys.resize(count);
    spare.resize(count);
  }
  uint64_t firstDate = UINT64_MAX, lastDate = 0, firstTime = UINT64_MAX, lastTime = 0;
  uint64_t flaws = 0;  // none while every text is digits
  for (size_t k = 0; k < count; ++k) {
    const uint64_t dateDigits = BytesWord(run[k], kDateAt);
    // The time text as eight digits: two zeros in front change neither order nor value.
    const uint64_t timeDigits = (BytesWord(run[k], kTimeAt - 2) & ~uint64_t{0xFFFF}) | 0x3030u;
    flaws |= DigitFlaws(dateDigits) | DigitFlaws(timeDigits);
    const uint64_t date = EightDigitsValue(dateDigits), time = EightDigitsValue(timeDigits);  // 27 and 20 bits
    firstDate = std::min(firstDate, date);
    lastDate = std::max(lastDate, date);
    firstTime = std::min(firstTime, time);
    lastTime = std::max(lastTime, time);
    keys[k] = (date << 20) | time;
  }
  const uint16_t first = order[0];
  if (flaws != 0) {
    std::stable_sort(order, order + count, [run, first](uint16_t a, uint16_t b) {
      return std::memcmp(run[a - first].dateText.data(), run[b - first].dateText.data(), kSortKeyLength - kDateAt) < 0;
    });
    return;
  }
  // At most 16 + 20 + 27 bits: a run never holds more than 65,536 records.
  const unsigned placeBits = static_cast<unsigned>(std::bit_width(count - 1));
  const unsigned timeBits = static_cast<unsigned>(std::bit_width(lastTime - firstTime));
  const unsigned dateBits = static_cast<unsigned>(std::bit_width(lastDate - firstDate));
  for (size_t k = 0; k < count; ++k) {
    const uint64_t date = (keys[k] >> 20) - firstDate, time = (keys[k] & 0xFFFFF) - firstTime;
    keys[k] = (((date << timeBits) | time) << placeBits) | k;
  }
  const uint64_t* sorted = keys.data();
  if (count <= 32) {
    InsertionSort(keys.data(), count);
  } else {
    sorted = RadixSort(keys.data(), spare.data(), count, placeBits, timeBits + dateBits);
  }
  const uint64_t placeMask = (uint64_t{1} << placeBits) - 1;
  for (size_t k = 0; k < count; ++k) order[k] = static_cast<uint16_t>(first + (sorted[k] & placeMask));
}

}  // namespace

void SortRecords(UsageRecord* records, size_t count) {
  // Positions are held in 16 bits, with one to spare (a store holds at most 32,767 records).
  constexpr size_t kMostRecords = size_t{1} << 15;
  if (count < 2) return;
  if (count > kMostRecords) {
    SortByComparison(records, count);
    return;
  }
  // First each record's forum number, the records of each forum counted, and whether the
  // records are in order of date and time already, or else at least month after month.
  const std::unique_ptr<uint16_t[]> forumOf(new uint16_t[count]);
  ForumNumbers forums;
  bool ordered = true, monthsAscend = true;
  uint64_t lastDate = 0, lastTime = 0;  // no text is below all zeros
  for (size_t i = 0; i < count; ++i) {
    forumOf[i] = static_cast<uint16_t>(forums.Count(NameWord(records[i])));
    const uint64_t date = DateOrder(records[i]), time = TimeOrder(records[i]);
    ordered &= (date > lastDate) | ((date == lastDate) & (time >= lastTime));
    monthsAscend &= (date >> 16) >= (lastDate >> 16);
    lastDate = date;
    lastTime = time;
  }

  // Then, unless the logs gave it, the order of date and time: one month's run at a time (or
  // all at once when the months do not ascend), each run that is not in order on its own.
  std::unique_ptr<uint16_t[]> byMoment;
  if (!ordered) {
    byMoment.reset(new uint16_t[count]);
    for (size_t i = 0; i < count; ++i) byMoment[i] = static_cast<uint16_t>(i);
    std::vector<uint64_t> keys, spare;
    for (size_t begin = 0; begin < count;) {
      const uint64_t month = MonthOrder(records[begin]);
      uint64_t dateBefore = DateOrder(records[begin]), timeBefore = TimeOrder(records[begin]);
      bool runOrdered = true;
      size_t end = begin + 1;
      for (; end < count; ++end) {
        const uint64_t date = DateOrder(records[end]);
        if (monthsAscend && (date >> 16) != month) break;
        const uint64_t time = TimeOrder(records[end]);
        runOrdered &= (date > dateBefore) | ((date == dateBefore) & (time >= timeBefore));
        dateBefore = date;
        timeBefore = time;
      }
      if (!runOrdered) SortRun(&records[begin], &byMoment[begin], end - begin, keys, spare);
      begin = end;
    }
  }

  // Then by forum, stably: the forums' places in the order of their names, and each record's
  // place counted off in the order of date and time.
  const std::vector<uint64_t>& names = forums.names();
  std::vector<uint32_t> byName(names.size());
  std::iota(byName.begin(), byName.end(), 0u);
  const auto nameOrder = [&](uint32_t f) { return std::endian::native == std::endian::little ? __builtin_bswap64(names[f]) : names[f]; };
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return nameOrder(a) < nameOrder(b); });
  std::vector<uint32_t>& next = forums.sizes();
  uint32_t at = 0;
  for (const uint32_t f : byName) at += std::exchange(next[f], at);
  // Each place is given the record that goes there: a scatter of independent writes, where
  // giving each record its place and then inverting that would be a chain of dependent loads.
  const std::unique_ptr<uint16_t[]> sourceOf(new uint16_t[count]);
  for (size_t k = 0; k < count; ++k) {
    const size_t i = ordered ? k : byMoment[k];
    sourceOf[next[forumOf[i]]++] = static_cast<uint16_t>(i);
  }
  MoveIntoOrder(records, sourceOf.get(), count);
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
  SortRecords(&store.records[1], count);
}

}  // namespace tollix
