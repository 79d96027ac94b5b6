// Reading one monthly log into the usage store, telling the count as it goes, the store's limit
// when it is reached, and at the end what the reading met.
#pragma once

#include "ingest/load_notices.h"
#include "model/ingest_state.h"

namespace tollix {

// Appends the records of the month's log (1 to 12) to the store; a missing log adds nothing, and
// only an ordinary file is a log (FindOrdinaryFile). Meeting the store's limit sets stopReading
// (with the month and line) and tells the notices; LogDone tells what the reading met.
void ReadMonthLog(IngestState& ingest, int month, LoadNotices& notices);

}  // namespace tollix
