// Reading the twelve logs on several threads at once. Each log is first counted, so that its
// records have their places in the store before any is parsed, and then parsed into them: the
// store is the same, record for record, as reading the logs month after month and sorting make it.
#pragma once

#include <cstdint>
#include <functional>

#include "program/program_state.h"

namespace tollix {

// The threads a load may use when the state leaves it to the machine: one for each processor
// the program may run on, one a month at most.
unsigned LoadThreadsOfMachine();

enum class SpreadLoadResult {
  kNotRead,     // the store is still empty and nothing was drawn: read the logs month after month
  kInLogOrder,  // read, the records in the order of the logs: the store is still to be sorted
  kSorted,      // read, and every record written at its sorted place
};

// Reads all twelve logs into the empty store on up to `threads` threads (the calling one among
// them) and leaves the store and the count on row 1 as ReadMonthLog, month after month, and then
// the sort leave them. It does not read them (kNotRead) with fewer than two threads, logs of fewer
// than fromBytes bytes in all, logs that fill the store (the limit's message has its place in the
// reading), a log that changed between its count and its parse, or when a thread or memory could
// not be had. afterCounts, when given, runs once every log is counted and before any is parsed.
SpreadLoadResult ReadLogsAtOnce(ProgramState& state, unsigned threads, uint64_t fromBytes,
                                std::function<void()> afterCounts = {});

}  // namespace tollix
