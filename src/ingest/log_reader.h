// Reading one monthly log into the usage store, with the running count on row 1 and the
// record-limit message when the store is full.
#pragma once

#include <string>
#include <string_view>

#include "program/program_state.h"

namespace tollix {

// Appends the records of the month's log (1 to 12) to the store; a missing log adds nothing.
// Meeting the store's limit shows the message, waits for a key and sets stopReading.
void ReadMonthLog(ProgramState& state, int month);

// countText for a count of 0 to 32,767, laid out as PaddedNumberField(count, "#####") does but
// without building texts, since it runs for every record read.
void SetCountText(std::string& countText, int16_t count);

// The three lines of the record-limit message, for the log and its file number.
void ShowRecordLimitMessage(ProgramState& state, std::string_view fileName, std::string_view fileNumber);

}  // namespace tollix
