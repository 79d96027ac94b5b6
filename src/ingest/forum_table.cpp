// The forum table: "CatchAll" first, then the distinct forum names of the sorted records.
#include "ingest/forum_table.h"

#include <algorithm>

#include "ingest/load_screen.h"

namespace tollix {

namespace {

constexpr Name8 kCatchAll{'C', 'a', 't', 'c', 'h', 'A', 'l', 'l'};

bool NameLess(const Name8& a, const Name8& b) { return KeyWord(a) < KeyWord(b); }

int EntriesInUse(const ForumTable& table) { return std::clamp<int>(table.count, 0, kForumCapacity); }

int FindByStraightSearch(const ForumTable& table, const Name8& name) {
  const int count = EntriesInUse(table);
  for (int entry = 2; entry <= count; ++entry) {
    if (table.names[static_cast<size_t>(entry)] == name) return entry;
  }
  return 1;
}

}  // namespace

void BuildForumTable(IngestState& ingest, LoadNotices& notices) {
  ForumTable& table = ingest.forums;
  table.names.fill(kBlankName);
  table.names[1] = kCatchAll;
  table.count = 1;
  table.ascending = true;
  const UsageStore& store = ingest.store;
  const size_t records = store.RecordsHeld();
  if (records == 0) return;
  table.names[2] = store.records[1].forumName;
  table.count = 2;
  uint64_t lastName = NameWord(store.records[1]);
  uint64_t lastWord = KeyWord(table.names[2]);
  for (size_t r = 2; r <= records; ++r) {
    const Name8& name = store.records[r].forumName;
    // One word compare a record: most records continue the last entry's forum.
    if (NameWord(store.records[r]) == lastName) continue;
    const uint64_t word = KeyWord(name);
    // In sorted records a name that differs from the last entry is greater than every entry,
    // so it is new; any other order falls back on the straight search.
    const bool afterLast = table.ascending && lastWord < word;
    if (!afterLast && FindByStraightSearch(table, name) != 1) continue;
    if (table.count == kForumCapacity) {
      notices.ForumLimit();
      return;
    }
    if (!afterLast) table.ascending = false;
    ++table.count;
    table.names[static_cast<size_t>(table.count)] = name;
    lastName = NameWord(store.records[r]);
    lastWord = word;
  }
}

void BuildForumTable(ProgramState& state) {
  LoadScreen screen(state);
  BuildForumTable(state.ingest, screen);
}

int FindForum(const ForumTable& table, const Name8& name) {
  if (!table.ascending) return FindByStraightSearch(table, name);
  // Entries 2 to count are distinct and ascending, so the one equal entry, if there is one, is
  // where a search by halves lands: the same entry the straight search finds first.
  const auto first = table.names.begin() + 2;
  const auto last = table.names.begin() + 1 + EntriesInUse(table);
  if (first >= last) return 1;
  const auto found = std::lower_bound(first, last, name, NameLess);
  if (found == last || *found != name) return 1;
  return static_cast<int>(found - table.names.begin());
}

}  // namespace tollix
