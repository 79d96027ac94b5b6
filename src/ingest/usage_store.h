// The usage store: sizing it from free memory, the load sequence of start-up, and the sort.
#pragma once

#include <cstdint>

#include "ingest/load_notices.h"
#include "model/ingest_state.h"
#include "platform/system.h"

namespace tollix {

// The record limit for a largest free block of that many bytes.
int16_t StoreLimitFor(uint32_t freeBytes);
// The limit from the largest free block, and the records array for it, empty.
void SizeUsageStore(UsageStore& store, SystemInfo& system);
// The load sequence: sizes the store, reads the twelve logs in calendar order until the store is
// full, sorts, builds the forum table; what it has to say goes to the notices.
void LoadUsage(IngestState& ingest, SystemInfo& system, LoadNotices& notices);

}  // namespace tollix
