// PLACEHOLDER until the ingestion lands.
#include "ingest/usage_store.h"
#include "shell/screen.h"
namespace tollix {
int16_t StoreLimitFor(uint32_t) { return 0; }
void SizeUsageStore(ProgramState&) {}
void LoadUsage(ProgramState& state) {
  state.console.HideCursor();
  DrawStatusLine(state);
}
void SortUsage(UsageStore&) {}
}  // namespace tollix
