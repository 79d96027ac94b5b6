// A log line's comma-separated fields and the usage record made from them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/usage_record.h"

namespace tollix {

// Fields 1 to 6 of one line (entry 0 unused), each without its leading blanks and NULs. Fields
// the line does not reach are empty.
using LogFields = std::array<std::string_view, 7>;

// The field that begins at the 1-based position: the run of bytes up to the next comma or the
// end of the line, leading blanks, tabs and NULs included. Moves the position past that comma.
// At or beyond the end of the line the field is empty.
std::string_view NextField(size_t& position, std::string_view line);

// Splits at commas until the first empty field (two commas in a row, a comma at the end, or the
// end of the line); fields past the sixth are read and dropped. Views point into the line.
LogFields SplitLogLine(std::string_view line);

// An empty line, or one of blanks and NULs only: it describes no connection. Most lines open
// with another byte, which answers at once.
bool IsAllBlanksAndNuls(std::string_view line);
inline bool IsBlankLogLine(std::string_view line) {
  return line.empty() || ((line[0] == ' ' || line[0] == '\0') && IsAllBlanksAndNuls(line));
}

// The record of fields 1 (date), 2 (baud), 3 (time), 5 (minutes) and 6 (forum), written into
// its place in the store.
void FillUsageRecord(UsageRecord& record, const LogFields& fields);
UsageRecord BuildUsageRecord(const LogFields& fields);

}  // namespace tollix
