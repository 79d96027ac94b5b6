// The usage store: sizing it from free memory, the load sequence of start-up, and the sort.
#pragma once

#include <cstdint>

#include "ingest/load_notices.h"
#include "platform/system.h"
#include "program/program_state.h"

namespace tollix {

// The record limit for a largest free block of that many bytes.
int16_t StoreLimitFor(uint32_t freeBytes);
// The limit from the largest free block, and the records array for it, empty.
void SizeUsageStore(UsageStore& store, SystemInfo& system);
// The same, and the limit's text for the status line.
void SizeUsageStore(ProgramState& state);
// The load sequence: sizes the store, reads the twelve logs in calendar order until the store is
// full, sorts, builds the forum table; what it has to say goes to the notices.
void LoadUsage(IngestState& ingest, SystemInfo& system, LoadNotices& notices);
// The same on the program's screen: the status line, the reading text, the count, the record-
// and forum-limit messages.
void LoadUsage(ProgramState& state);

}  // namespace tollix
