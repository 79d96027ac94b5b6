// The load as the program shows it: the status line with the record count and limit, the
// reading text, the record-limit message and the forum-limit notice, each waiting for its key.
#pragma once

#include <string>
#include <string_view>

#include "ingest/load_notices.h"
#include "program/program_state.h"

namespace tollix {

class LoadScreen : public LoadNotices {
 public:
  explicit LoadScreen(ProgramState& state) : state_(state) {}
  void LoadStarted(const UsageStore& store) override;
  void RecordsCounted(const UsageStore& store) override;
  void StoreFull(const UsageStore& store, int month) override;
  void ForumLimit() override;

 private:
  void WriteCount(const UsageStore& store);
  ProgramState& state_;
};

// countText for a count of 0 to 32,767, laid out as PaddedNumberField(count, "#####") does but
// without building texts.
void SetCountText(std::string& countText, int16_t count);
// limitText: the limit right-aligned in five characters.
std::string LimitText(int16_t limit);

// The three lines of the record-limit message, for the log and its file number; waits for a key.
void ShowRecordLimitMessage(ProgramState& state, std::string_view fileName, std::string_view fileNumber);

// The load sequence (ingest/usage_store.h) on the program's screen: the status line, the reading
// text, the count, the record- and forum-limit messages.
void LoadUsage(ProgramState& state);

}  // namespace tollix
