// Memory pages made ahead of their first write: one system call for a whole range, where the first
// write to each page would make it alone.
#pragma once

namespace tollix {

// Makes the pages from `from` to `to` (the page that `from` is in whole) ready for writing, for
// about half of what the first writes would cost one page at a time. A system that cannot (before
// Linux 5.14, or not Linux) leaves them to the writes: nothing else changes.
void MakePages(const void* from, const void* to);

}  // namespace tollix
