// The printer device: takes the bytes of a printed report (CR LF line ends, form feeds).
#pragma once

#include <string>
#include <string_view>

namespace tollix {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Sends the bytes of one print job; false when they could not all be delivered.
  virtual bool Print(std::string_view bytes) = 0;
};

// The file in the current directory that printed reports are appended to.
inline constexpr std::string_view kPrinterFileName = "TOLLIX.PRN";

// The real device: appends the bytes, unchanged, to kPrinterFileName (found whatever the case of
// its letters), creating it when it is missing; a FIFO, a socket, a terminal or a block device of
// that name is refused (see OpenToAppend). A printout is appended whole or not at all: a failed
// one is cut back off the file (see AppendWhole).
class FilePrinter : public PrinterDevice {
 public:
  bool Print(std::string_view bytes) override;
};

// Keeps every printed byte in memory, and can be told to fail.
class MemoryPrinter : public PrinterDevice {
 public:
  bool Print(std::string_view bytes) override {
    if (failing) return false;
    printed.append(bytes);
    return true;
  }
  std::string printed;
  bool failing = false;
};

}  // namespace tollix
