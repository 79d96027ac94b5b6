// One monthly log into the usage store.
#include "ingest/log_reader.h"

#include <optional>
#include <string>

#include "base/numbers.h"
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

void SetCountText(std::string& countText, int16_t count) {
  // Written in place once the text has its width: no string work per record.
  if (countText.size() != 5) countText.assign(5, ' ');
  char* const field = countText.data();
  const unsigned value = count < 0 ? 0u : static_cast<unsigned>(count);
  const auto digit = [](unsigned v) { return static_cast<char>('0' + v % 10); };
  if (value >= 10000) {
    // A fifth digit does not fit behind the blank: "%" and the last four digits.
    field[0] = '%';
    field[1] = digit(value / 1000);
    field[2] = digit(value / 100);
    field[3] = digit(value / 10);
  } else {
    field[0] = ' ';
    field[1] = value >= 1000 ? digit(value / 1000) : ' ';
    field[2] = value >= 100 ? digit(value / 100) : ' ';
    field[3] = value >= 10 ? digit(value / 10) : ' ';
  }
  field[4] = digit(value);
}

void ShowRecordLimitMessage(ProgramState& state, std::string_view fileName, std::string_view fileNumber) {
  const uint8_t emphasis = state.display.colours.emphasis;
  state.console.Beep();
  state.console.PutText("Maximum number of records has been reached while reading", 12, 10, emphasis);
  std::string where(fileName);
  where += ", File Number ";
  where += fileNumber;
  where += ".  Files to this point will be processed.";
  state.console.PutText(where, 13, 5, emphasis);
  state.console.PutText("....... [ENTER] to Continue.......", 15, 30, emphasis);
  state.console.WaitKey();
}

void ReadMonthLog(ProgramState& state, int month) {
  if (month < 1 || month > 12) return;
  const std::string fileNumber = PaddedNumberField(month, kMask3);
  const std::string& fileName = state.ingest.logFileNames[static_cast<size_t>(month)];
  // Logs copied from a DOS disk often come with lower-case names.
  const std::optional<std::string> found = ExistingFile(fileName.c_str());
  if (!found) return;

  UsageStore& store = state.ingest.store;
  // The count on row 1 is written when the screen is about to be shown, and when this log is
  // done: the shown screens are those of a count written for every record, at a fraction of
  // the work.
  bool counted = false;
  const auto writeCount = [&] {
    SetCountText(state.display.countText, store.count);
    state.console.PutText(state.display.countText, 1, 8, state.display.colours.emphasis);
  };
  LogLineReader reader;
  int status = kLogLineRead;
  uint32_t linesRead = 0;
  for (;;) {
    const std::string_view line = reader.NextLogLine(found->c_str(), status);
    if (status != kLogLineRead) break;
    ++linesRead;
    if (IsBlankLogLine(line)) continue;
    if (StoreIsFull(store)) {
      if (counted) writeCount();
      ShowRecordLimitMessage(state, fileName, fileNumber);
      store.stopReading = true;
      store.stopMonth = static_cast<int16_t>(month);
      // The lines too long to keep were passed over inside the reader; they are lines all the same.
      store.stopLine = linesRead + static_cast<uint32_t>(reader.overLongLines());
      return;
    }
    ++store.count;
    counted = true;
    if (state.console.ShowIsDue()) {
      writeCount();
      state.console.Show();
    }
    store.records.PrepareFor(static_cast<size_t>(store.count));
    FillRecordFromLine(store.records[static_cast<size_t>(store.count)], line);
  }
  if (counted) writeCount();
}

}  // namespace tollix
