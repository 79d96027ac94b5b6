// The printer device that appends to a file.
#include "console/printer.h"

#include <string>
#include <unistd.h>

#include "platform/files.h"
#include "platform/io.h"

namespace tollix {

bool FilePrinter::Print(std::string_view bytes) {
  const int fd = OpenToAppend(std::string(kPrinterFileName).c_str());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes.data(), bytes.size()).done == bytes.size();
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace tollix
