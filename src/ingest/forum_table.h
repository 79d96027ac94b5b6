// The forum table: "CatchAll" and the distinct forums of the sorted records.
#pragma once

#include "ingest/load_notices.h"
#include "program/program_state.h"

namespace tollix {

// "CatchAll", then the distinct forum names of the records in their order; a name that finds the
// table full tells the notices, and the names after it are left out.
void BuildForumTable(IngestState& ingest, LoadNotices& notices);
// The same on the program's screen: the forum-limit notice and its key.
void BuildForumTable(ProgramState& state);
// The position, 2 to count, of the entry equal to the name on all 8 bytes; 1 ("CatchAll") when
// there is none.
int FindForum(const ForumTable& table, const Name8& name);

}  // namespace tollix
