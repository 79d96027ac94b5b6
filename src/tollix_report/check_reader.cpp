// Cutting a log into the program's lines, byte by byte, for the check.
#include "tollix_report/check_reader.h"

#include <cerrno>
#include <unistd.h>

#include "ingest/log_lines.h"
#include "platform/files.h"
#include "platform/io.h"

namespace tollix {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kCtrlZ = '\x1A';

// What may follow the Ctrl-Z that ends a log without anything being lost.
bool IsPadding(int byte) {
  return byte == kCtrlZ || byte == kLineFeed || byte == kCarriageReturn || byte == ' ' || byte == '\0';
}

}  // namespace

CheckLineReader::~CheckLineReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool CheckLineReader::Open(const std::string& name) {
  errno = 0;
  fd_ = OpenOrdinaryFile(name.c_str());  // as the log reader opens a log
  if (fd_ < 0) error_ = errno != 0 ? errno : EIO;
  return fd_ >= 0;
}

int CheckLineReader::NextByte() {
  if (at_ == filled_) {
    if (sourceEnded_ || fd_ < 0) return kEnd;
    const IoResult read = ReadAll(fd_, block_.data(), block_.size());
    if (read.done < block_.size()) {
      sourceEnded_ = true;
      readFailed_ = read.error != 0;
      if (readFailed_) error_ = read.error;
    }
    at_ = 0;
    filled_ = read.done;
    if (filled_ == 0) return kEnd;
  }
  const char byte = block_[at_++];
  if (byte == kCarriageReturn) ++carriageReturns_;
  if (byte == kLineFeed) ++lineFeeds_;
  return static_cast<unsigned char>(byte);
}

bool CheckLineReader::Next(CheckLine& line) {
  if (linesEnded_) return false;
  kept_.clear();
  size_t length = 0;
  size_t ctrlZAt = std::string::npos;  // the line's first Ctrl-Z
  bool textAfterCtrlZ = false;
  for (;;) {
    const int byte = NextByte();
    if (byte == kEnd) break;
    if (byte == kCarriageReturn) {
      if (NextByte() == kEnd) break;  // the file's very last byte: the last line drops it
      // A line end; the byte after the CR was its partner and is gone, whatever it was.
      line = CheckLine{++number_, length > kLongestLogLine ? std::string_view() : std::string_view(kept_), length,
                       length > kLongestLogLine, false, false};
      return true;
    }
    if (byte == kCtrlZ && ctrlZAt == std::string::npos) {
      ctrlZAt = length;
    } else if (ctrlZAt != std::string::npos && !IsPadding(byte)) {
      textAfterCtrlZ = true;
    }
    if (kept_.size() <= kLongestLogLine) kept_.push_back(static_cast<char>(byte));
    ++length;
  }
  linesEnded_ = true;
  // The last line: a Ctrl-Z ends its text. Under a failed read it is dropped, as the log reader
  // drops it.
  const size_t textLength = ctrlZAt == std::string::npos ? length : ctrlZAt;
  if (readFailed_ || (textLength == 0 && !textAfterCtrlZ)) return false;
  const bool overLong = textLength > kLongestLogLine;
  line = CheckLine{++number_, overLong ? std::string_view() : std::string_view(kept_).substr(0, textLength),
                   textLength, overLong, true, textAfterCtrlZ};
  return true;
}

}  // namespace tollix
