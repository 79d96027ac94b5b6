// The operating system's other services: the largest block of memory the program could still
// obtain, and today's date.
#pragma once

#include <cstdint>

namespace tollix {

struct CalendarDate {
  int year;
  int month;  // 1-12
  int day;    // 1-31
};

class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // Bytes, capped at what 32 bits hold.
  virtual uint32_t LargestFreeBlock() = 0;
  virtual CalendarDate Today() = 0;
};

// The machine's own figures: available memory from /proc/meminfo, the local date.
class RealSystem : public SystemInfo {
 public:
  uint32_t LargestFreeBlock() override;
  CalendarDate Today() override;
};

// Fixed figures, for tests and the headless driver.
class FixedSystem : public SystemInfo {
 public:
  uint32_t freeMemory = 4'000'000;
  CalendarDate today{1994, 3, 15};
  uint32_t LargestFreeBlock() override { return freeMemory; }
  CalendarDate Today() override { return today; }
};

}  // namespace tollix
