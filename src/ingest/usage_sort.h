// The sort of the usage store.
#pragma once

#include "ingest/ingest_state.h"

namespace tollix {

// Records 1 to count in ascending byte order of their 22-byte key, in place.
void SortUsage(UsageStore& store);

}  // namespace tollix
