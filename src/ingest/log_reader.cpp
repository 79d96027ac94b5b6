// One monthly log into the usage store.
#include "ingest/log_reader.h"

#include <optional>
#include <string>

#include "ingest/load_screen.h"
#include "ingest/log_lines.h"
#include "ingest/log_record.h"
#include "ingest/usual_line.h"
#include "platform/files.h"

namespace tollix {

namespace {

bool StoreIsFull(const UsageStore& store) {
  // The array bound too, so a store that was never sized cannot be written past its end.
  return store.count >= store.limit || static_cast<size_t>(store.count) + 1 >= store.records.size();
}

}  // namespace

void ReadMonthLog(IngestState& ingest, int month, LoadNotices& notices) {
  if (month < 1 || month > 12) return;
  // Logs copied from a DOS disk often come with lower-case names.
  const std::optional<std::string> found = ExistingFile(ingest.logFileNames[static_cast<size_t>(month)].c_str());
  if (!found) return;

  UsageStore& store = ingest.store;
  bool counted = false;
  LogLineReader reader;
  int status = kLogLineRead;
  uint32_t linesRead = 0;
  for (;;) {
    const std::string_view line = reader.NextLogLine(found->c_str(), status);
    if (status != kLogLineRead) break;
    ++linesRead;
    if (IsBlankLogLine(line)) continue;
    if (StoreIsFull(store)) {
      store.stopReading = true;
      store.stopMonth = static_cast<int16_t>(month);
      // The lines too long to keep were passed over inside the reader; they are lines all the same.
      store.stopLine = linesRead + static_cast<uint32_t>(reader.overLongLines());
      notices.StoreFull(store, month);
      return;
    }
    ++store.count;
    counted = true;
    // Now and then, not for every record: the count is for a screen that is shown at most every
    // 50 ms.
    if ((store.count & 255) == 0) notices.RecordsCounted(store);
    store.records.PrepareFor(static_cast<size_t>(store.count));
    FillRecordFromLine(store.records[static_cast<size_t>(store.count)], line);
  }
  if (counted) notices.RecordsCounted(store);
}

void ReadMonthLog(ProgramState& state, int month) {
  LoadScreen screen(state);
  ReadMonthLog(state.ingest, month, screen);
}

}  // namespace tollix
