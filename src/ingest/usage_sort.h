// The sort of the usage store.
#pragma once

#include <cstddef>

#include "ingest/ingest_state.h"

namespace tollix {

// Records 1 to count in ascending byte order of their 22-byte key, records of equal keys in the
// order they had (the order of the logs), in place.
void SortUsage(UsageStore& store);

// The two ways SortUsage takes, each giving that same order; the tests hold them against each
// other. The packed way puts each record's key into one 64-bit word and sorts the words by
// their digits; it declines, leaving the records as they are, when a key does not fit a word
// (a date or time text that is not all digits, or too wide a spread of them).
bool SortByPackedKeys(UsageRecord* records, size_t count);
// The general way: a comparison sort of the record positions by the keys.
void SortByComparison(UsageRecord* records, size_t count);

}  // namespace tollix
