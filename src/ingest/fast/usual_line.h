// The usage record of a log line in one pass over the line, for lines of the shape the
// navigator writes; every other line takes the general field rules.
#pragma once

#include <string_view>

#include "model/usage_record.h"

namespace tollix {

// The record of one log line: the same as FillUsageRecord(record, SplitLogLine(line)) gives.
void FillRecordFromLine(UsageRecord& record, std::string_view line);

// The one pass alone. It takes a line of 16 to 64 bytes with at least five commas whose first
// six fields are not empty, none of them but the fourth beginning with a blank or NUL, with a
// date field of five characters or more, a time field of six or more, a baud of one to eight
// digits and minutes of one to eight digits and at most one point. For any other line it
// returns false and leaves the record as it was.
bool FillUsualLineRecord(UsageRecord& record, std::string_view line);

}  // namespace tollix
