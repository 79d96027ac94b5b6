// The printer device that appends to a file.
#include "console/printer.h"

#include <string>

#include "platform/files.h"

namespace tollix {

bool FilePrinter::Print(std::string_view bytes) {
  return AppendWhole(std::string(kPrinterFileName).c_str(), bytes.data(), bytes.size());
}

}  // namespace tollix
