// The forum table: "CatchAll" and the distinct forums of the sorted records, which the load builds,
// and FindForum, the one way a report line is found for a forum.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/name8.h"
#include "model/usage_record.h"

namespace tollix {

inline constexpr int kForumCapacity = 100;

struct ForumTable {
  std::array<Name8, kForumCapacity + 1> names;  // positions 1 to 100; entry 1 is "CatchAll"
  int16_t count = 0;
  // Set by BuildForumTable when entries 2 to count are distinct and in ascending byte order, as
  // sorted records give them; FindForum may then search by halves.
  bool ascending = false;
  ForumTable() { names.fill(kBlankName); }
};

// The position, 2 to count, of the entry equal to the name on all 8 bytes; 1 ("CatchAll") when
// there is none.
inline int FindForum(const ForumTable& table, const Name8& name) {
  const int count = std::clamp<int>(table.count, 0, kForumCapacity);
  if (!table.ascending) {
    for (int entry = 2; entry <= count; ++entry) {
      if (table.names[static_cast<size_t>(entry)] == name) return entry;
    }
    return 1;
  }
  // Entries 2 to count are distinct and ascending, so the one equal entry, if there is one, is
  // where a search by halves lands: the same entry the straight search finds first.
  const auto first = table.names.begin() + 2;
  const auto last = table.names.begin() + 1 + count;
  if (first >= last) return 1;
  const auto found = std::lower_bound(first, last, name, [](const Name8& a, const Name8& b) { return KeyWord(a) < KeyWord(b); });
  if (found == last || *found != name) return 1;
  return static_cast<int>(found - table.names.begin());
}

}  // namespace tollix
