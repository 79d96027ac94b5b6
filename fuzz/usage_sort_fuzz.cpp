// The sort and the comparison sort on stores made of arbitrary bytes: each gives the order of a
// straight stable sort by the 22-byte key. The first byte chooses how keys are drawn from the
// rest, so that stores of digits (which the sort packs), of few names, of months in order and
// of ties come up often.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "ingest/fast/usage_sort.h"

namespace {

using tollix::UsageRecord;

bool KeyLess(const UsageRecord& a, const UsageRecord& b) { return std::memcmp(&a, &b, tollix::kSortKeyLength) < 0; }

bool Same(const std::vector<UsageRecord>& a, const std::vector<UsageRecord>& b) {
  return a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(UsageRecord)) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const bool digits = (mode & 1) != 0;      // date and time bytes made digits
  const bool fewNames = (mode & 2) != 0;    // forum names of one byte from four
  const size_t bytesPerRecord = (mode & 4) != 0 ? 3 : 22;  // short inputs repeat their bytes
  const bool monthsInOrder = (mode & 8) != 0;
  ++data;
  --size;
  std::vector<UsageRecord> records;
  for (size_t at = 0; at + bytesPerRecord <= size && records.size() < 40000; at += bytesPerRecord) {
    UsageRecord record{};
    auto* key = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < tollix::kSortKeyLength; ++i) key[i] = data[at + i % bytesPerRecord];
    if (fewNames) {
      record.forumName.fill(' ');
      record.forumName[0] = static_cast<char>('A' + key[0] % 4);
    }
    if (digits) {
      for (char& c : record.dateText) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
      for (char& c : record.timeText) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
    }
    if (monthsInOrder) {  // the year and month climb with the records, as the logs give them
      const size_t month = records.size() * 12 / 600;
      std::memcpy(record.dateText.data(), "1994", 4);
      record.dateText[4] = static_cast<char>('0' + month / 10 % 10);
      record.dateText[5] = static_cast<char>('0' + month % 10);
    }
    // The position in the minutes, so that records of equal keys can be told apart.
    record.minutes.Set(static_cast<int16_t>(records.size()));
    record.baud.Set(static_cast<int16_t>(records.size() >> 16));
    records.push_back(record);
  }
  std::vector<UsageRecord> want = records;
  std::stable_sort(want.begin(), want.end(), KeyLess);

  std::vector<UsageRecord> sorted = records;
  tollix::SortRecords(sorted.data(), sorted.size());
  TOLLIX_FUZZ_CHECK(Same(sorted, want));

  std::vector<UsageRecord> compared = records;
  tollix::SortByComparison(compared.data(), compared.size());
  TOLLIX_FUZZ_CHECK(Same(compared, want));
  return 0;
}
