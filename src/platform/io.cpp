// Read and write loops over EINTR.
#include "platform/io.h"

#include <cerrno>
#include <unistd.h>

namespace tollix {

namespace {

// Calls step(done) until size bytes are through, a call moves nothing, or a call fails for
// another reason than an interrupting signal.
template <typename Step>
IoResult Whole(size_t size, Step step) {
  IoResult result;
  while (result.done < size) {
    const ssize_t n = step(result.done);
    if (n > 0) {
      result.done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0) result.error = errno;
      break;
    }
  }
  return result;
}

}  // namespace

IoResult WriteAll(int fd, const void* bytes, size_t size) {
  const char* from = static_cast<const char*>(bytes);
  return Whole(size, [&](size_t done) { return ::write(fd, from + done, size - done); });
}

IoResult ReadAll(int fd, void* into, size_t size) {
  char* to = static_cast<char*>(into);
  return Whole(size, [&](size_t done) { return ::read(fd, to + done, size - done); });
}

}  // namespace tollix
