// "TOLLIX.CUM": every record of the store, as the 26 bytes it holds, in sorted order.
#pragma once

#include <string>

#include "model/ingest_state.h"
#include "platform/files.h"

namespace tollix {

// Replaces the file with records 1 to count, whole or not at all (see ReplaceWholeFile): a
// failure keeps the earlier file and is left in the error code; no records leave it empty, with
// "Buffer too small".
void WriteCumulativeFile(const UsageStore& store, const std::string& fileName, FileError& error);

}  // namespace tollix
