// "TOLLIX.CUM": every record of the store, as the 26 bytes it holds, in sorted order.
#pragma once

#include <string>

#include "model/ingest_state.h"
#include "platform/files.h"

namespace tollix {

// Creates (or empties) the file and writes records 1 to count in one write; a failure is left
// in the error code.
void WriteCumulativeFile(const UsageStore& store, const std::string& fileName, FileError& error);

}  // namespace tollix
