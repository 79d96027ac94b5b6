// Pages made by madvise(MADV_POPULATE_WRITE), where the system has it.
#include "platform/pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tollix {

void MakePages(const void* from, const void* to) {
#if defined(MADV_POPULATE_WRITE)
  const auto pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(from) & ~(pageSize - 1);
  const auto end = reinterpret_cast<uintptr_t>(to);
  // A refusal (an older kernel, EINVAL) is no failure: the writes make the pages as they come.
  if (end > begin) (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)from;
  (void)to;
#endif
}

}  // namespace tollix
