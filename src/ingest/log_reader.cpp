// One monthly log into the usage store.
#include "ingest/log_reader.h"

#include <optional>
#include <string>

#include "ingest/fast/buffered_lines.h"
#include "ingest/log_lines.h"
#include "platform/files.h"

#include <sys/stat.h>

namespace tollix {

void ReadMonthLog(IngestState& ingest, int month, LoadNotices& notices) {
  if (month < 1 || month > 12) return;
  // Logs copied from a DOS disk often come with lower-case names.
  struct stat seen;
  const std::optional<std::string> found = ExistingFile(ingest.logFileNames[static_cast<size_t>(month)].c_str(), &seen);
  if (!found) return;

  LogLineReader reader;
  if (!reader.Begin(found->c_str(), &seen)) return;
  MonthReading reading(ingest.store, notices, month, reader);
  ReadLogLines(reader, found->c_str(), reading);
  if (!reading.stopped() && reading.counted()) notices.RecordsCounted(ingest.store);
}

}  // namespace tollix
