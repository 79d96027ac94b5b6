// The log's line end found 16 bytes at a time (SSE2), else by memchr: the line reader's and the
// plain way's one search for a line end.
#pragma once

#include <cstddef>

namespace tollix {

// The first CR in the bytes that has at least one byte after it (a line end), or nullptr. Reads
// none of the bytes past `length`.
const char* FindLogLineEnd(const char* from, size_t length);

}  // namespace tollix
