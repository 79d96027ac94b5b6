// Every way the load reads a log (the plain way, and the AVX2 way where the processor has it) held
// to the plain load on the same arbitrary bytes: the line reader's lines, each but a blank one made
// a record by the general field rules, until a store as small as the first byte says is full. The
// records, their count and where the reading stopped must be identical.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "ingest/fast/buffered_lines.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "platform/processor.h"
#include "tools/program_rig.h"

namespace {

using namespace tollix;

struct Outcome {
  std::string records;  // the bytes of records 1 to count, in the order read
  bool stopped = false;
  uint32_t stopLine = 0;
  bool operator==(const Outcome&) const = default;
};

Outcome PlainLoad(std::string_view bytes, int16_t limit) {
  Outcome outcome;
  LogLineReader reader;
  reader.OpenBytes(bytes);
  uint32_t lines = 0;
  int16_t count = 0;
  for (int status = kLogLineRead;;) {
    const std::string_view line = reader.NextLogLine("", status);
    if (status != kLogLineRead) break;
    ++lines;
    if (IsBlankLogLine(line)) continue;
    if (count == limit) {
      outcome.stopped = true;
      outcome.stopLine = lines + static_cast<uint32_t>(reader.overLongLines());
      break;
    }
    const UsageRecord record = BuildUsageRecord(SplitLogLine(line));
    outcome.records.append(reinterpret_cast<const char*>(&record), sizeof record);
    ++count;
  }
  return outcome;
}

Outcome Load(std::string_view bytes, int16_t limit, LineScan scan) {
  ChooseLineScan(scan);
  UsageStore store;
  store.records.assign(static_cast<size_t>(limit) + 1, UsageRecord{});
  store.limit = limit;
  tools::QuietNotices notices;
  LogLineReader reader;
  reader.OpenBytes(bytes);
  MonthReading reading(store, notices, 3, reader);
  ReadLogLines(reader, "", reading);
  Outcome outcome;
  outcome.records.assign(reinterpret_cast<const char*>(&store.records[1]), store.RecordsHeld() * sizeof(UsageRecord));
  outcome.stopped = store.stopReading;
  outcome.stopLine = store.stopLine;
  TOLLIX_FUZZ_CHECK(reading.stopped() == store.stopReading);
  TOLLIX_FUZZ_CHECK(store.count >= 0 && store.count <= limit);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto limit = static_cast<int16_t>(data[0]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Outcome want = PlainLoad(bytes, limit);
  TOLLIX_FUZZ_CHECK(Load(bytes, limit, LineScan::kPlain) == want);
  if (ProcessorHasAvx2()) TOLLIX_FUZZ_CHECK(Load(bytes, limit, LineScan::kWidest) == want);
  return 0;
}
