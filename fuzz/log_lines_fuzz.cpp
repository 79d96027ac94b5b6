// The log line reader and the record built from each line, on arbitrary bytes in memory, by
// the general rules and by the one pass of the usual shape. The first byte, when there is one,
// can make the source fail part way, as a read error does.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_support.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "ingest/fast/usual_line.h"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

std::string_view StripLeading(std::string_view field) {
  while (!field.empty() && (field[0] == ' ' || field[0] == '\0')) field.remove_prefix(1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tollix;
  if (size == 0) return 0;
  const size_t failAfter = data[0] < 16 ? data[0] * 512u : 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  LogLineReader reader;
  reader.OpenBytes(bytes, failAfter);
  size_t given = 0;
  for (;;) {
    int status = kLogLineRead;
    const std::string_view line = reader.NextLogLine("", status);
    if (status == kLogEnded) {
      TOLLIX_FUZZ_CHECK(line.empty());
      break;
    }
    TOLLIX_FUZZ_CHECK(status == kLogLineRead);
    TOLLIX_FUZZ_CHECK(line.size() <= kLongestLogLine);
    // A CR always ends a line or is the dropped last byte: no line holds one.
    TOLLIX_FUZZ_CHECK(line.find('\r') == std::string_view::npos);
    given += line.size();
    TOLLIX_FUZZ_CHECK(given <= bytes.size());

    // The split fields are the line's comma-separated fields without their leading blanks and
    // NULs, up to the first empty one; the later fields are empty.
    const LogFields fields = SplitLogLine(line);
    size_t position = 1;
    bool ended = false;
    for (size_t k = 1; k < fields.size(); ++k) {
      TOLLIX_FUZZ_CHECK(Inside(fields[k], line));
      if (ended) {
        TOLLIX_FUZZ_CHECK(fields[k].empty());
        continue;
      }
      const std::string_view raw = NextField(position, line);
      TOLLIX_FUZZ_CHECK(raw.find(',') == std::string_view::npos);
      TOLLIX_FUZZ_CHECK(fields[k] == StripLeading(raw));
      ended = raw.empty();
    }
    if (IsBlankLogLine(line)) continue;
    const UsageRecord record = BuildUsageRecord(fields);
    for (char c : record.forumName) TOLLIX_FUZZ_CHECK(c != '*' && !(c >= 'a' && c <= 'z'));
    // The one pass of the usual shape gives the record of the general rules, or leaves it.
    UsageRecord quick;
    std::memset(static_cast<void*>(&quick), 0xA5, sizeof quick);
    const UsageRecord untouched = quick;
    const bool usual = FillUsualLineRecord(quick, line);
    TOLLIX_FUZZ_CHECK(std::memcmp(&quick, usual ? &record : &untouched, sizeof quick) == 0);
    FillRecordFromLine(quick, line);
    TOLLIX_FUZZ_CHECK(std::memcmp(&quick, &record, sizeof quick) == 0);
  }
  return 0;
}
