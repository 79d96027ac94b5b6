// Whole reads and writes on a file descriptor, taken up again after an interrupting signal.
// Async-signal-safe: they call only read() and write().
#pragma once

#include <cstddef>

namespace tollix {

struct IoResult {
  size_t done = 0;  // bytes read or written
  int error = 0;    // errno of the call that failed, 0 when none did
};

// Writes until every byte is stored, a write stores nothing, or a write fails.
IoResult WriteAll(int fd, const void* bytes, size_t size);
// Reads until size bytes are in, the file ends, or a read fails.
IoResult ReadAll(int fd, void* into, size_t size);

}  // namespace tollix
