// Building the forum table: "CatchAll" and the distinct forums of the sorted records.
#pragma once

#include "ingest/load_notices.h"
#include "model/ingest_state.h"

namespace tollix {

// "CatchAll", then the distinct forum names of the records in their order; a name that finds the
// table full tells the notices, and the names after it are left out.
void BuildForumTable(IngestState& ingest, LoadNotices& notices);

// The same over any records in the store's order (tollix-report's union of several directories);
// false when a name found the table full.
bool BuildForumTable(ForumTable& table, RecordView records);

}  // namespace tollix
