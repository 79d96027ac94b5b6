// The line reader of the monthly logs: a file read through one 4,096-byte block buffer and cut
// into lines at CR (the byte after a CR is its partner and is skipped), with the last line's
// Ctrl-Z and final CR rules. Lines are views into the buffer; nothing is allocated per line.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tollix {

inline constexpr size_t kLogBlockSize = 4096;
// The longest line kept: it and its two-byte line end fill the buffer.
inline constexpr size_t kLongestLogLine = kLogBlockSize - 2;
// Bytes that may be loaded past the last one read, for a caller that cuts lines from Unread()
// with whole-vector loads (the load's AVX2 way, ingest/fast/): the buffer goes on this far beyond
// its block (never read into).
inline constexpr size_t kLogBufferSlack = 128;

inline constexpr int kLogLineRead = 0;
inline constexpr int kLogEnded = -1;

class LogLineReader {
 public:
  LogLineReader() = default;
  LogLineReader(const LogLineReader&) = delete;
  LogLineReader& operator=(const LogLineReader&) = delete;
  ~LogLineReader();

  // The next line of the named log without its line end, with status kLogLineRead. After the
  // last line the log is closed and the result is empty with status kLogEnded. The first call
  // opens the file; a file that cannot be opened has no lines. The view stays valid until the
  // next call.
  std::string_view NextLogLine(const char* fileName, int& status);

  // For a caller that cuts whole lines from the buffer itself, between calls of NextLogLine.
  // Opens the named log ahead of the first line; false when it cannot be opened (it has no lines).
  // seen: what stat said of the name just before, if the caller asked (OpenOrdinaryFile).
  bool Begin(const char* fileName, const struct stat* seen = nullptr);
  // The bytes read and not yet passed over; kLogBufferSlack bytes after them may be loaded too.
  std::string_view Unread() const { return {buffer_.data() + begin_, end_ - begin_}; }
  // Passes over the whole lines the caller took from Unread(): each up to its CR and the byte
  // after it, as NextLogLine would have cut them. The last one's line end tells whether the log
  // has CR LF line ends.
  void PassOver(size_t bytes) {
    if (bytes > 0 && buffer_[begin_ + bytes - 1] == '\n') crLfLineEnd_ = true;
    begin_ += bytes;
  }
  // To call once Unread() holds no line end (a CR with a byte after it): reads on into the buffer
  // as NextLogLine would, and is true when it did. False when the next line is one that only
  // NextLogLine gives (the log's last line, or one longer than the buffer) or the log has ended;
  // the caller then takes NextLogLine.
  bool ReadOn();

  // The same reader over bytes in memory instead of a file; NextLogLine then ignores its name.
  // The bytes must stay in place until the reader reports the end.
  // failAfter > 0 makes the source fail, as a read error does, once that many bytes were given.
  void OpenBytes(std::string_view bytes, size_t failAfter = 0);

  // Lines dropped so far because they were longer than kLongestLogLine.
  size_t overLongLines() const { return overLongLines_; }
  // The system's error number (errno) of a read that failed, which ended the log; 0 while none did.
  int readError() const { return readError_; }
  // What the line ends were, as far as the reader saw them: a CR LF that ended the last of the
  // lines passed over at once (PassOver), and an LF in what only NextLogLine cuts (the bytes left
  // when ReadOn reads no further), where no CR comes before it.
  bool crLfLineEnd() const { return crLfLineEnd_; }
  bool bareLineFeed() const { return bareLineFeed_; }

 private:
  bool Open(const char* fileName, const struct stat* seen = nullptr);
  void Close();
  // Reads up to size bytes from the source; 0 at its end. A read error ends the source and
  // marks it failed.
  size_t ReadSome(char* into, size_t size);
  // Moves the unread bytes to the front and fills the rest of the buffer.
  void Refill();
  // Passes over the rest of a line that filled the whole buffer without a line end. True when
  // the file ended in that line and a Ctrl-Z cut it to a length that fits: its text is then in
  // lastLineText_.
  bool SkipOverLongLine();

  // Cleared once, so that the slack and the bytes past end_ are never undefined.
  std::array<char, kLogBlockSize + kLogBufferSlack> buffer_{};
  size_t begin_ = 0;  // first unread byte
  size_t end_ = 0;    // one past the last byte read
  int fd_ = -1;
  bool open_ = false;
  bool fromMemory_ = false;
  bool sourceEnded_ = false;
  bool failed_ = false;
  std::string_view memory_;
  size_t memoryFailAfter_ = 0;
  size_t memoryGiven_ = 0;
  size_t overLongLines_ = 0;
  int readError_ = 0;
  bool crLfLineEnd_ = false;
  bool bareLineFeed_ = false;
  std::string lastLineText_;  // a last line that only its Ctrl-Z made short enough
};

}  // namespace tollix
