// The forum table: "CatchAll" and the distinct forums of the sorted records.
#pragma once

#include "program/program_state.h"

namespace tollix {

void BuildForumTable(ProgramState& state);
// The position, 2 to count, of the entry equal to the name on all 8 bytes; 1 ("CatchAll") when
// there is none.
int FindForum(const ForumTable& table, const Name8& name);

}  // namespace tollix
