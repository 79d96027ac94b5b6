// Read and write loops over EINTR.
#include "platform/io.h"

#include <cerrno>
#include <unistd.h>

namespace tollix {

IoResult WriteAll(int fd, const void* bytes, size_t size) {
  IoResult result;
  const char* from = static_cast<const char*>(bytes);
  while (result.done < size) {
    const ssize_t n = ::write(fd, from + result.done, size - result.done);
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

IoResult ReadAll(int fd, void* into, size_t size) {
  IoResult result;
  char* to = static_cast<char*>(into);
  while (result.done < size) {
    const ssize_t n = ::read(fd, to + result.done, size - result.done);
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

}  // namespace tollix
