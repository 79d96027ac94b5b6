// PLACEHOLDER until the ingestion lands.
#include "ingest/forum_table.h"
namespace tollix {
void BuildForumTable(ProgramState&) {}
int FindForum(const ForumTable&, const Name8&) { return 1; }
}  // namespace tollix
