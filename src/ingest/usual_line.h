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

// The sort key alone (forum name, date text and time text), as FillRecordFromLine writes it, for
// a pass that only needs to know where each record goes. Lines of the usual shape leave the baud
// and minutes as they were, whatever their digits; other lines take the general rules whole.
void FillRecordKeyFromLine(UsageRecord& record, std::string_view line);

// Its one pass: the lines FillUsualLineRecord takes, and those that only the digits of their
// baud or minutes keep from it (a letter, a sign, a second point).
bool FillUsualLineKey(UsageRecord& record, std::string_view line);

}  // namespace tollix
