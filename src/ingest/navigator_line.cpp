// The navigator's line on its own, for the tests of the parse that the load runs in its buffer.
#include "ingest/navigator_line.h"

#include <cstddef>

namespace tollix {

static_assert(offsetof(UsageRecord, forumName) == 0 && offsetof(UsageRecord, dateText) == 8 &&
                  offsetof(UsageRecord, timeText) == 16 && offsetof(UsageRecord, baud) == 22 &&
                  offsetof(UsageRecord, minutes) == 24,
              "the words are laid in at these places");

bool FillNavigatorLineRecord(UsageRecord& record, std::string_view line) {
  if (line.size() >= 64) return false;
  // Digits past the line: a parse that read past its end would take them into a number.
  char padded[kNavigatorLoadReach];
  std::memset(padded, '7', sizeof padded);
  std::memcpy(padded, line.data(), line.size());
  uint64_t commas = 0;
  for (size_t i = 0; i < line.size(); ++i) commas |= uint64_t{line[i] == ','} << i;
  NavigatorRecord words;
  if (!ReadNavigatorLine(padded, line.size(), commas, words)) return false;
  PutNavigatorRecord(&record, words);
  return true;
}

}  // namespace tollix
