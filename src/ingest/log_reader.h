// Reading one monthly log into the usage store, telling the count as it goes and the store's
// limit when it is reached.
#pragma once

#include "ingest/load_notices.h"
#include "model/ingest_state.h"

namespace tollix {

// Appends the records of the month's log (1 to 12) to the store; a missing log adds nothing.
// Meeting the store's limit sets stopReading (with the month and line) and tells the notices.
void ReadMonthLog(IngestState& ingest, int month, LoadNotices& notices);

}  // namespace tollix
