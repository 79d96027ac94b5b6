// The forum table: "CatchAll" first, then the distinct forum names of the sorted records.
#include "ingest/forum_table.h"

namespace tollix {

namespace {

constexpr Name8 kCatchAll{'C', 'a', 't', 'c', 'h', 'A', 'l', 'l'};

}  // namespace

void BuildForumTable(IngestState& ingest, LoadNotices& notices) {
  if (!BuildForumTable(ingest.forums, HeldRecords(ingest.store))) notices.ForumLimit();
}

bool BuildForumTable(ForumTable& table, RecordView records) {
  table.names.fill(kBlankName);
  table.names[1] = kCatchAll;
  table.count = 1;
  table.ascending = true;
  if (records.empty()) return true;
  table.names[2] = records[0].forumName;
  table.count = 2;
  uint64_t lastName = NameWord(records[0]);
  uint64_t lastWord = KeyWord(table.names[2]);
  for (size_t r = 1; r < records.size(); ++r) {
    const Name8& name = records[r].forumName;
    // One word compare a record: most records continue the last entry's forum.
    if (NameWord(records[r]) == lastName) continue;
    const uint64_t word = KeyWord(name);
    // In sorted records a name that differs from the last entry is greater than every entry,
    // so it is new; any other order looks it up among the entries so far (by halves while they
    // still ascend, else straight).
    const bool afterLast = table.ascending && lastWord < word;
    if (!afterLast && FindForum(table, name) != 1) continue;
    if (table.count == kForumCapacity) return false;
    if (!afterLast) table.ascending = false;
    ++table.count;
    table.names[static_cast<size_t>(table.count)] = name;
    lastName = NameWord(records[r]);
    lastWord = word;
  }
  return true;
}

}  // namespace tollix
