// The load on the program's screen.
#include "app/load_screen.h"

#include "base/numbers.h"
#include "ingest/usage_store.h"
#include "program/status_notice.h"

namespace tollix {

void SetCountText(std::string& countText, int16_t count) {
  // Written in place once the text has its width: no string work as the count goes up.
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

std::string LimitText(int16_t limit) { return PaddedNumberField(limit, kMask7).substr(2, 5); }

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

void LoadScreen::LoadStarted(const UsageStore& store) {
  state_.display.limitText = LimitText(store.limit);
  state_.console.HideCursor();
  DrawStatusLine(state_);
  state_.console.PutText("Reading and sorting .......", 10, 25, state_.display.colours.normal);
}

void LoadScreen::WriteCount(const UsageStore& store) {
  SetCountText(state_.display.countText, store.count);
  state_.console.PutText(state_.display.countText, 1, 8, state_.display.colours.emphasis);
}

void LoadScreen::RecordsCounted(const UsageStore& store) {
  // The count on row 1 is brought up to date whenever the screen is about to be shown: the shown
  // screens are those of a count written for every record, at a fraction of the work.
  WriteCount(store);
  if (state_.console.ShowIsDue()) state_.console.Show();
}

void LoadScreen::StoreFull(const UsageStore& store, int month) {
  // The count stays empty until a record is held.
  if (store.count > 0) WriteCount(store);
  ShowRecordLimitMessage(state_, state_.ingest.logFileNames[static_cast<size_t>(month)],
                         PaddedNumberField(month, kMask3));
}

void LoadScreen::ForumLimit() {
  SetMessageLine(state_.display, "Forum limit reached.  Excess to 'CatchAll'.");
  ShowNotice(state_);
}

void LoadUsage(ProgramState& state) {
  LoadScreen screen(state);
  LoadUsage(state.ingest, state.system, screen);
}

}  // namespace tollix
