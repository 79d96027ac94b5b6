// The sort of the usage store.
#pragma once

#include <cstddef>

#include "model/ingest_state.h"

namespace tollix {

// Records 1 to count in ascending byte order of their 22-byte key, records of equal keys in the
// order they had (the order of the logs), in place.
void SortUsage(UsageStore& store);

// The same for any records in memory. Records that come in order of date and time, as logs
// written in time order give them, are only counted off by forum; others are first put in that
// order one month's run at a time, by their digits packed into one word a record.
void SortRecords(UsageRecord* records, size_t count);
// The general way, for the tests to hold the other against: a comparison sort of the record
// positions by the keys, ties by position.
void SortByComparison(UsageRecord* records, size_t count);

}  // namespace tollix
