// The usage store: sizing it from free memory, the load sequence of start-up, and the sort.
#pragma once

#include <cstdint>

#include "program/program_state.h"

namespace tollix {

// The record limit for a largest free block of that many bytes.
int16_t StoreLimitFor(uint32_t freeBytes);
void SizeUsageStore(ProgramState& state);
// Sizes the store, draws the status line, reads the twelve logs, sorts, builds the forum table.
void LoadUsage(ProgramState& state);

}  // namespace tollix
