// The sort of the usage store: stable by date and time (logs mostly are already, month after
// month), then stable by forum by a counting sort; every record then moves once.
#include "ingest/fast/usage_sort.h"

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
#include "ingest/fast/forum_numbers.h"
#include "ingest/fast/moment_values.h"
#include "platform/pages.h"

namespace tollix {

namespace {

// Position i takes the record that was at position sourceOf[i]. Moving 26-byte records is
// what costs, so each moves once, cycle by cycle (the cycles of the permutation, in place); an
// entry that names its own position is done, which uses sourceOf up.
template <typename Index>
void MoveIntoOrder(UsageRecord* records, Index* sourceOf, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    size_t from = sourceOf[i];
    if (from == i) continue;
    const UsageRecord held = records[i];
    size_t at = i;  // the place to fill
    while (from != i) {
      records[at] = records[from];
      sourceOf[at] = static_cast<Index>(at);
      at = from;
      from = sourceOf[at];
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
// The year and month bytes of the date text, as they are; and the day and time texts' eight
// bytes that follow them, as a number that compares as they do.
uint64_t MonthBytes(const UsageRecord& record) { return BytesWord(record, kDateAt) & 0xFFFFFFFFFFFFu; }
uint64_t DayTimeOrder(const UsageRecord& record) { return __builtin_bswap64(moment_values::DayAndTimeDigits(record)); }

// An LSD radix sort of the words by their bits low to low + bits - 1 (stable, least significant
// digit first, one counting pass a digit), with spare as room of the same size. Returns whichever
// of the two holds the result.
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

using moment_values::kHighValues;
using moment_values::kLowValues;

// The room SortRun needs for a run of at most `longest` records, each part made when first wanted.
class RunRoom {
 public:
  explicit RunRoom(size_t longest) : longest_(longest) {}
  // Two words a record.
  uint64_t* Words() {
    if (words_ == nullptr) words_.reset(new uint64_t[2 * longest_]);
    return words_.get();
  }
  // Two numbers a record, and the counts of both of a moment's values, all zeros (and to be
  // left so).
  uint32_t* Numbers() {
    if (numbers_ == nullptr) {
      numbers_.reset(new uint32_t[2 * longest_]);
      MakePages(numbers_.get(), numbers_.get() + 2 * longest_);
    }
    return numbers_.get();
  }
  uint32_t* Counts() {
    if (counts_ == nullptr) {
      counts_.reset(new uint32_t[kLowValues + kHighValues]);
      MakePages(counts_.get(), counts_.get() + kLowValues + kHighValues);
      std::fill_n(counts_.get(), kLowValues + kHighValues, 0u);
    }
    return counts_.get();
  }

 private:
  const size_t longest_;
  std::unique_ptr<uint64_t[]> words_;
  std::unique_ptr<uint32_t[]> numbers_;
  std::unique_ptr<uint32_t[]> counts_;
};

// SortRun for a month's run: an LSD radix sort of two counting-sort passes by the values of
// moment_values.h, the minute and second, then the day and hour (their histograms made with the
// values), the second writing the order itself. False, with nothing done, for a run whose values
// do not order it as its texts.
bool SortMonthRun(const UsageRecord* run, uint16_t* order, size_t count, uint16_t firstPlace, RunRoom& room) {
  uint32_t* const valueOf = room.Numbers();
  uint32_t* const byLow = valueOf + count;
  uint32_t* const low = room.Counts();
  uint32_t* const high = low + kLowValues;
  if (!moment_values::MonthValues(run, count, valueOf, low, high)) {
    std::fill_n(low, kLowValues + kHighValues, 0u);
    return false;
  }
  // By the low value (one that every record shares orders nothing), each record's place in the
  // run taken along with its high value; then by the high value.
  const bool lowOrders = low[valueOf[0] >> 16] != count;
  if (lowOrders) {
    uint32_t at = 0;
    for (size_t v = 0; v < kLowValues; ++v) at += std::exchange(low[v], at);
    for (size_t k = 0; k < count; ++k) byLow[low[valueOf[k] >> 16]++] = valueOf[k] << 16 | static_cast<uint32_t>(k);
  } else {
    for (size_t k = 0; k < count; ++k) byLow[k] = valueOf[k] << 16 | static_cast<uint32_t>(k);
  }
  std::fill_n(low, kLowValues, 0u);
  uint32_t at = 0;
  for (size_t v = 0; v < kHighValues; ++v) at += std::exchange(high[v], at);
  for (size_t j = 0; j < count; ++j) {
    const uint32_t entry = byLow[j];
    order[high[entry >> 16]++] = static_cast<uint16_t>(firstPlace + (entry & 0xFFFF));
  }
  std::fill_n(high, kHighValues, 0u);
  return true;
}

// Puts into order[0..count) the positions in the store of run[0..count), the first at firstPlace,
// in the order of their date and time texts, equal ones by position. A month's run goes to
// SortMonthRun; else digits are packed into one word a record (the moment as a distance from the
// run's first, then the place in the run) and radix-sorted (insertion-sorted when few), and texts
// of other bytes are compared as they are. sameMonth: every record of the run has the same year and month, so that
// the day and time tell its moment.
void SortRun(const UsageRecord* run, uint16_t* order, size_t count, uint16_t firstPlace, bool sameMonth, RunRoom& room) {
  if (sameMonth && count > 32 && SortMonthRun(run, order, count, firstPlace, room)) return;
  uint64_t* const keys = room.Words();
  uint64_t* const spare = keys + count;
  uint64_t first = UINT64_MAX, last = 0;
  uint64_t flaws = 0;  // none while every text is digits
  if (sameMonth) {
    for (size_t k = 0; k < count; ++k) {
      // The day and time's digits: within one month these order the records as their texts do.
      const uint64_t digits = moment_values::DayAndTimeDigits(run[k]);
      flaws |= DigitFlaws(digits);
      const uint64_t moment = EightDigitsValue(digits);  // 27 bits
      first = std::min(first, moment);
      last = std::max(last, moment);
      keys[k] = moment;
    }
  } else {
    for (size_t k = 0; k < count; ++k) {
      const uint64_t dateDigits = BytesWord(run[k], kDateAt);
      // The time text as eight digits: two zeros in front change neither order nor value.
      const uint64_t timeDigits = (BytesWord(run[k], kTimeAt - 2) & ~uint64_t{0xFFFF}) | 0x3030u;
      flaws |= DigitFlaws(dateDigits) | DigitFlaws(timeDigits);
      // 27 and 20 bits: the time's value is below 10^6.
      const uint64_t moment = (EightDigitsValue(dateDigits) << 20) | EightDigitsValue(timeDigits);
      first = std::min(first, moment);
      last = std::max(last, moment);
      keys[k] = moment;
    }
  }
  if (flaws != 0) {
    for (size_t k = 0; k < count; ++k) order[k] = static_cast<uint16_t>(firstPlace + k);
    std::stable_sort(order, order + count, [run, firstPlace](uint16_t a, uint16_t b) {
      return std::memcmp(run[a - firstPlace].dateText.data(), run[b - firstPlace].dateText.data(), kSortKeyLength - kDateAt) < 0;
    });
    return;
  }
  // At most 16 + 47 bits: a run never holds more than 65,536 records.
  const unsigned placeBits = static_cast<unsigned>(std::bit_width(count - 1));
  const unsigned momentBits = static_cast<unsigned>(std::bit_width(last - first));
  for (size_t k = 0; k < count; ++k) keys[k] = ((keys[k] - first) << placeBits) | k;
  const uint64_t* sorted = keys;
  if (count <= 32) {
    InsertionSort(keys, count);
  } else {
    sorted = RadixSort(keys, spare, count, placeBits, momentBits);
  }
  const uint64_t placeMask = (uint64_t{1} << placeBits) - 1;
  for (size_t k = 0; k < count; ++k) order[k] = static_cast<uint16_t>(firstPlace + (sorted[k] & placeMask));
}

// A run of records of one month, and whether they are in order of date and time already.
struct MonthRun {
  size_t begin;
  bool ordered;
};

// What a first reading of the records finds: each one's forum number, the records of each forum,
// whether they are in order of date and time already, and else at least month after month, with
// the runs of one month and whether each is in order on its own.
struct FirstReading {
  ForumNumbers forums;
  std::vector<MonthRun> runs;
  bool ordered = true;
  bool monthsAscend = true;
};

// Each record's forum number (forumOf) and what the reading finds (see FirstReading).
void ReadRecords(const UsageRecord* records, size_t count, uint16_t* forumOf, FirstReading& reading) {
  // Within one month (a run; a new month opens one, the first record too) the day and time
  // compare as their texts do as one number; across months the date and the time are compared,
  // as two numbers. No text is below all zeros.
  bool ordered = true, monthsAscend = true, runOrdered = true;
  uint64_t month = ~uint64_t{0};  // the year and month bytes of the run
  uint64_t lastDayTime = 0;
  for (size_t i = 0; i < count;) {
    // A record that opens a month or whose forum has no number yet (the first record does both).
    {
      const uint64_t dayTime = DayTimeOrder(records[i]);
      if (const uint64_t recordMonth = MonthBytes(records[i]); recordMonth != month) {
        if (i > 0) {
          const uint64_t date = DateOrder(records[i]), lastDate = DateOrder(records[i - 1]);
          monthsAscend &= (date >> 16) > (lastDate >> 16);
          ordered &= (date > lastDate) | ((date == lastDate) & (TimeOrder(records[i]) >= TimeOrder(records[i - 1])));
          ordered &= runOrdered;
          reading.runs.back().ordered = runOrdered;
        }
        reading.runs.push_back({i, true});
        runOrdered = true;
        month = recordMonth;
      } else {
        runOrdered &= dayTime >= lastDayTime;
      }
      forumOf[i] = static_cast<uint16_t>(reading.forums.Count(NameWord(records[i])));
      lastDayTime = dayTime;
      ++i;
    }
    // Then the month's records of forums already numbered, by a loop that calls nothing.
    const ForumNumbers::Finder numbered = reading.forums.Numbered();
    for (uint32_t forum; i < count; ++i) {
      if (MonthBytes(records[i]) != month || !numbered.Find(NameWord(records[i]), forum)) break;
      const uint64_t dayTime = DayTimeOrder(records[i]);
      runOrdered &= dayTime >= lastDayTime;
      forumOf[i] = static_cast<uint16_t>(forum);
      lastDayTime = dayTime;
    }
  }
  reading.runs.back().ordered = runOrdered;
  reading.ordered = ordered & runOrdered;
  reading.monthsAscend = monthsAscend;
}

// The records put in order from what the first reading found.
void SortRead(UsageRecord* records, size_t count, const uint16_t* forumOf, uint16_t* const sourceOf,
              FirstReading& reading) {
  // By forum, stably, a counting sort: the forums' places in the order of their names, and each
  // record's place counted off in the order of date and time.
  const std::vector<uint64_t>& names = reading.forums.names();
  std::vector<uint32_t> byName(names.size());
  std::iota(byName.begin(), byName.end(), 0u);
  const auto nameOrder = [&](uint32_t f) { return std::endian::native == std::endian::little ? __builtin_bswap64(names[f]) : names[f]; };
  std::sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) { return nameOrder(a) < nameOrder(b); });
  std::vector<uint32_t>& nextOf = reading.forums.sizes();
  uint32_t at = 0;
  for (const uint32_t f : byName) at += std::exchange(nextOf[f], at);
  uint32_t* const next = nextOf.data();
  // Each place is given the record that goes there (sourceOf): a scatter of independent writes,
  // where giving each record its place and then inverting that would be a chain of dependent
  // loads. scatter takes the next `size` records in the order of date and time, the k-th
  // recordAt(k).
  const auto scatter = [&](size_t size, auto recordAt) {
    for (size_t k = 0; k < size; ++k) {
      const uint16_t record = recordAt(k);
      sourceOf[next[forumOf[record]]++] = record;
    }
  };
  if (reading.ordered) {
    scatter(count, [](size_t k) { return static_cast<uint16_t>(k); });
  } else {
    // Else one month's run at a time (or all at once when the months do not ascend), each put
    // into the order of date and time unless it is already.
    std::vector<MonthRun>& runs = reading.runs;
    if (!reading.monthsAscend) runs.assign(1, MonthRun{0, false});
    const auto endOf = [&](size_t r) { return r + 1 < runs.size() ? runs[r + 1].begin : count; };
    size_t longest = 0;
    for (size_t r = 0; r < runs.size(); ++r) longest = std::max(longest, endOf(r) - runs[r].begin);
    RunRoom room(longest);
    const std::unique_ptr<uint16_t[]> order(new uint16_t[longest]);
    for (size_t r = 0; r < runs.size(); ++r) {
      const auto begin = static_cast<uint16_t>(runs[r].begin);
      const size_t size = endOf(r) - begin;
      if (runs[r].ordered) {
        scatter(size, [begin](size_t k) { return static_cast<uint16_t>(begin + k); });
      } else {
        SortRun(&records[begin], order.get(), size, begin, reading.monthsAscend, room);
        scatter(size, [&order](size_t k) { return order[k]; });
      }
    }
  }
  MoveIntoOrder(records, sourceOf, count);
}

// The forum number of each of `count` records and the place each record comes from, in one block
// whose pages are made at once.
class SortWork {
 public:
  explicit SortWork(size_t count) : count_(count), bytes_(new uint16_t[2 * count]) {
    MakePages(bytes_.get(), bytes_.get() + 2 * count);
  }
  uint16_t* forumOf() { return bytes_.get(); }
  uint16_t* sourceOf() { return bytes_.get() + count_; }

 private:
  const size_t count_;
  const std::unique_ptr<uint16_t[]> bytes_;
};

}  // namespace

void SortRecords(UsageRecord* records, size_t count) {
  // Positions and forum numbers are held in 16 bits, with one to spare (a store holds at most
  // 32,767 records, and so at most as many forums).
  constexpr size_t kMostRecords = size_t{1} << 15;
  if (count < 2) return;
  if (count > kMostRecords) {
    SortByComparison(records, count);
    return;
  }
  FirstReading reading;
  SortWork work(count);
  ReadRecords(records, count, work.forumOf(), reading);
  SortRead(records, count, work.forumOf(), work.sourceOf(), reading);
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
