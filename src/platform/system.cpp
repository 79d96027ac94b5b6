// Free memory and the date, read from the running system.
#include "platform/system.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace tollix {

uint32_t RealSystem::LargestFreeBlock() {
  // The kernel's estimate of memory available without swapping is the fairest measure of what
  // one more allocation could still get. It counts the free memory, less what the kernel keeps
  // in reserve (well under a 32nd of all memory), and more: where the free memory less that much
  // is already beyond what the answer can hold, one system call tells it, without reading
  // /proc/meminfo, which costs a start-up more than that file's size would suggest.
  struct sysinfo info {};
  if (::sysinfo(&info) == 0) {
    const uint64_t unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    const uint64_t free = static_cast<uint64_t>(info.freeram) * unit;
    const uint64_t reserve = static_cast<uint64_t>(info.totalram) * unit / 32;
    if (free > reserve && free - reserve > UINT32_MAX) return UINT32_MAX;
  }
  uint64_t bytes = 0;
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, meminfo)) {
      unsigned long long kib = 0;
      if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
        bytes = static_cast<uint64_t>(kib) * 1024u;
        break;
      }
    }
    std::fclose(meminfo);
  }
  if (bytes == 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) bytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
  }
  return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

CalendarDate RealSystem::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace tollix
