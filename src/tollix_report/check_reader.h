// A log cut into lines by the program's own rules, with what the check needs besides: where the
// lines too long to keep are, what a last line's Ctrl-Z leaves unread, which line ends there are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tollix {

struct CheckLine {
  uint32_t number = 0;    // from 1, as the program counts lines
  std::string_view text;  // without its line end; empty for a line too long to keep
  size_t length = 0;      // bytes of its text, however long
  bool overLong = false;  // longer than the program keeps: it gives no record
  bool last = false;
  // The last line only: after its Ctrl-Z comes more than Ctrl-Zs, blanks and line ends, and is not read.
  bool textAfterCtrlZ = false;
};

// A CR with a byte after it ends a line, and that byte is skipped, whatever it is; in the last
// line a Ctrl-Z ends the text and a final CR is dropped.
class CheckLineReader {
 public:
  CheckLineReader() = default;
  CheckLineReader(const CheckLineReader&) = delete;
  CheckLineReader& operator=(const CheckLineReader&) = delete;
  ~CheckLineReader();

  // Only an ordinary file is read, as the program reads logs; false for anything else, or when
  // it cannot be opened (error() then says why).
  bool Open(const std::string& name);
  // The next line, or false after the last one. The text stays valid until the next call.
  bool Next(CheckLine& line);

  uint64_t carriageReturns() const { return carriageReturns_; }
  uint64_t lineFeeds() const { return lineFeeds_; }
  bool readFailed() const { return readFailed_; }
  // The system's error number (errno) of the failed open or read; 0 when none failed.
  int error() const { return error_; }

 private:
  static constexpr int kEnd = -1;
  int NextByte();

  int fd_ = -1;
  std::array<char, 65536> block_;
  size_t at_ = 0;
  size_t filled_ = 0;
  bool sourceEnded_ = false;
  bool readFailed_ = false;
  int error_ = 0;
  bool linesEnded_ = false;
  uint32_t number_ = 0;
  std::string kept_;  // the first bytes of the line being read, as many as a line may have
  uint64_t carriageReturns_ = 0;
  uint64_t lineFeeds_ = 0;
};

}  // namespace tollix
