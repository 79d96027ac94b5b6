// The error path's member of the program state: where the last file check was made and what the
// last file operation left, which the error line reports.
#pragma once

#include <cstdint>

namespace tollix {

struct ErrorState {
  int16_t programLoc = 0;
  // 0 when the last file operation succeeded, else one of the program's error codes (FileError,
  // platform/files.h, of the same type).
  uint16_t lastFileError = 0;
};

}  // namespace tollix
