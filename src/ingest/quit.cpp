// QUIT: the setup saved, "TOLLIX.CUM" written when the setup asks for it, and the end.
#include "ingest/quit.h"

#include "config/setup_file.h"
#include "platform/files.h"
#include "program/error_path.h"

namespace tollix {

void Quit(ProgramState& state) {
  SaveSetup(state);
  CheckFileError(state, 3);
  if (state.setup.record.issueFlag == 'Y') {
    WriteCumulativeFile(state);
    CheckFileError(state, 4);
  }
  ExitProgram(state);
}

void WriteCumulativeFile(ProgramState& state) {
  FileError& error = state.errors.lastFileError;
  const UsageStore& store = state.ingest.store;
  DosFile file;
  file.Create(state.ingest.cumulativeFileName.c_str(), error);
  if (error != file_error::kNone) return;
  const size_t count = store.RecordsHeld();
  // Straight from the store, in one write. A write of no records is refused ("Buffer too
  // small"), and the close keeps that failure for the check.
  const UsageRecord* first = count > 0 ? &store.records[1] : store.records.data();
  file.Write(first, static_cast<uint32_t>(count * sizeof(UsageRecord)), error);
  file.Close(error);
}

}  // namespace tollix
