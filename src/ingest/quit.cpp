// PLACEHOLDER until the ingestion lands.
#include "ingest/quit.h"
#include "shell/error_path.h"
namespace tollix {
void Quit(ProgramState& state) { ExitProgram(state); }
void WriteCumulativeFile(ProgramState&) {}
}  // namespace tollix
