// One monthly log into the usage store.
#include "ingest/log_reader.h"

#include <optional>
#include <string>

#include "ingest/buffered_lines.h"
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
  for (;;) {
    // The whole lines in the buffer, then more of the log, and NextLogLine for the lines it
    // alone cuts: the log's last line and one too long for the buffer.
    const std::string_view unread = reader.Unread();
    const size_t taken = TakeBufferedLines(unread, reading);
    if (reading.stopped()) return;
    reader.PassOver(taken);
    if (reader.ReadOn()) continue;
    int status = kLogLineRead;
    const std::string_view line = reader.NextLogLine(found->c_str(), status);
    if (status != kLogLineRead) break;
    if (!reading.TakeLine(line)) return;
  }
  if (reading.counted()) notices.RecordsCounted(ingest.store);
}

}  // namespace tollix
