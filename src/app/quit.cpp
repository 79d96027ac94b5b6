// QUIT: the setup saved, "TOLLIX.CUM" written when the setup asks for it, and the end.
#include "app/quit.h"

#include "config/setup_file.h"
#include "ingest/cumulative_file.h"
#include "program/error_path.h"

namespace tollix {

void Quit(ProgramState& state) {
  SaveSetup(state);
  CheckFileError(state, 3);
  if (state.setup.record.issueFlag == 'Y') {
    WriteCumulativeFile(state.ingest.store, state.ingest.cumulativeFileName, state.errors.lastFileError);
    CheckFileError(state, 4);
  }
  ExitProgram(state);
}

}  // namespace tollix
