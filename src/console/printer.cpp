// The printer device that appends to a file.
#include "console/printer.h"

#include <cerrno>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace tollix {

bool FilePrinter::Print(std::string_view bytes) {
  const int fd = ::open(std::string(kPrinterFileName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace tollix
