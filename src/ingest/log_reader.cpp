// One monthly log into the usage store.
#include "ingest/log_reader.h"

#include <cerrno>
#include <optional>
#include <string>

#include "ingest/fast/buffered_lines.h"
#include "ingest/log_lines.h"
#include "platform/names.h"

#include <sys/stat.h>

namespace tollix {

// A month out of range or a log not found returns without a notice; every later path ends in one
// LogDone.
void ReadMonthLog(IngestState& ingest, int month, LoadNotices& notices) {
  if (month < 1 || month > 12) return;
  // Logs copied from a DOS disk often come with lower-case names.
  struct stat seen;
  const std::optional<std::string> found = FindOrdinaryFile(ingest.logFileNames[static_cast<size_t>(month)], &seen);
  if (!found) return;

  // The name is a view into found, so it is good only until this function returns.
  LogReading facts{.month = month, .name = *found};
  LogLineReader reader;
  // Cleared so that an older errno is not taken for this failure; if none is set, EIO stands in,
  // as 0 would mean no error.
  errno = 0;
  if (!reader.Begin(found->c_str(), &seen)) {
    facts.error = errno != 0 ? errno : EIO;
    notices.LogDone(facts);
    return;
  }
  MonthReading reading(ingest.store, notices, month, reader);
  ReadLogLines(reader, found->c_str(), reading);
  if (!reading.stopped() && reading.counted()) notices.RecordsCounted(ingest.store);
  // Closing the log at its end leaves these facts in the reader, so they can still be read here.
  facts.error = reader.readError();
  facts.overLongLines = reader.overLongLines();
  facts.crLfLineEnd = reader.crLfLineEnd();
  facts.bareLineFeed = reader.bareLineFeed();
  notices.LogDone(facts);
}

}  // namespace tollix
