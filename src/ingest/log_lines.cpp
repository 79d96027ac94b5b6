// Cutting a monthly log into lines through one block buffer.
#include "ingest/log_lines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "ingest/fast/line_end.h"
#include "platform/files.h"
#include "platform/io.h"

namespace tollix {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = '\x1A';

}  // namespace

LogLineReader::~LogLineReader() { Close(); }

void LogLineReader::OpenBytes(std::string_view bytes, size_t failAfter) {
  Close();
  fromMemory_ = true;
  memory_ = bytes;
  memoryFailAfter_ = failAfter;
  memoryGiven_ = 0;
  open_ = true;
}

bool LogLineReader::Open(const char* fileName, const struct stat* seen) {
  Close();
  // Only an ordinary file is a log.
  fd_ = OpenOrdinaryFile(fileName, seen);
  open_ = fd_ >= 0;
  return open_;
}

bool LogLineReader::Begin(const char* fileName, const struct stat* seen) { return open_ || Open(fileName, seen); }

bool LogLineReader::ReadOn() {
  // The same choice as NextLogLine's when it finds no line end in the buffer.
  if (!open_ || sourceEnded_ || (begin_ == 0 && end_ == kLogBlockSize)) {
    // What is left is a line that only NextLogLine cuts: an LF in it has no CR before it.
    if (!bareLineFeed_ && std::memchr(buffer_.data() + begin_, '\n', end_ - begin_) != nullptr) bareLineFeed_ = true;
    return false;
  }
  Refill();
  return true;
}

void LogLineReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_ = false;
  fromMemory_ = false;
  memory_ = {};
  begin_ = end_ = 0;
  sourceEnded_ = failed_ = false;
}

size_t LogLineReader::ReadSome(char* into, size_t size) {
  if (sourceEnded_) return 0;
  if (fromMemory_) {
    size_t take = std::min(size, memory_.size());
    if (memoryFailAfter_ > 0) {
      if (memoryGiven_ >= memoryFailAfter_) {
        sourceEnded_ = failed_ = true;
        readError_ = EIO;
        return 0;
      }
      take = std::min(take, memoryFailAfter_ - memoryGiven_);
    }
    if (take > 0) std::memcpy(into, memory_.data(), take);
    memory_.remove_prefix(take);
    memoryGiven_ += take;
    if (take == 0) sourceEnded_ = true;
    return take;
  }
  const IoResult read = ReadAll(fd_, into, size);
  if (read.done < size) {
    sourceEnded_ = true;
    failed_ = read.error != 0;
    if (failed_) readError_ = read.error;
  }
  return read.done;
}

void LogLineReader::Refill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  while (end_ < kLogBlockSize) {
    const size_t n = ReadSome(buffer_.data() + end_, kLogBlockSize - end_);
    if (n == 0) break;
    end_ += n;
  }
}

bool LogLineReader::SkipOverLongLine() {
  // Should this turn out to be the last line, a Ctrl-Z ends its text; what comes before the
  // Ctrl-Z may fit although the whole does not.
  const void* z = std::memchr(buffer_.data(), kCtrlZ, end_);
  const size_t beforeZ = z ? static_cast<size_t>(static_cast<const char*>(z) - buffer_.data()) : end_;
  const bool fitsBeforeZ = z != nullptr && beforeZ <= kLongestLogLine;
  lastLineText_.assign(buffer_.data(), fitsBeforeZ ? beforeZ : 0);
  bool endsAtCr = end_ > 0 && buffer_[end_ - 1] == kCarriageReturn;
  begin_ = end_ = 0;
  for (;;) {
    const size_t n = ReadSome(buffer_.data(), kLogBlockSize);
    if (n == 0) break;
    end_ = n;
    if (endsAtCr) {  // the line ended at the block's last byte; its partner opens this one
      begin_ = 1;
      break;
    }
    if (const char* cr = FindLogLineEnd(buffer_.data(), n)) {
      begin_ = static_cast<size_t>(cr - buffer_.data()) + 2;
      break;
    }
    endsAtCr = buffer_[n - 1] == kCarriageReturn;
    end_ = 0;
  }
  if (end_ > 0) {
    lastLineText_.clear();  // a line end followed: it was a line too long to keep
    ++overLongLines_;
    return false;
  }
  if (!fitsBeforeZ) ++overLongLines_;
  return !lastLineText_.empty() && !failed_;
}

std::string_view LogLineReader::NextLogLine(const char* fileName, int& status) {
  status = kLogEnded;
  if (!open_ && !Open(fileName)) return {};
  for (;;) {
    const char* start = buffer_.data() + begin_;
    if (const char* cr = FindLogLineEnd(start, end_ - begin_)) {
      const auto length = static_cast<size_t>(cr - start);
      begin_ += length + 2;
      status = kLogLineRead;
      return {start, length};
    }
    if (!sourceEnded_) {
      // A buffer full of one unfinished line cannot take the rest of it.
      if (begin_ == 0 && end_ == kLogBlockSize) {
        if (SkipOverLongLine()) {
          status = kLogLineRead;
          return lastLineText_;  // the file ended in it: the last line, cut at its Ctrl-Z
        }
      } else {
        Refill();
      }
      continue;
    }
    // The source has ended: what is left is the last line, unless a read failed under it.
    std::string_view last(start, end_ - begin_);
    begin_ = end_;
    // A Ctrl-Z ends the text before its length is judged, so a long trailer after it never
    // costs the record before it; a CR that is the file's very last byte is dropped.
    if (const void* z = std::memchr(last.data(), kCtrlZ, last.size())) {
      last = last.substr(0, static_cast<size_t>(static_cast<const char*>(z) - last.data()));
    } else if (!last.empty() && last.back() == kCarriageReturn) {
      last.remove_suffix(1);
    }
    if (last.size() > kLongestLogLine) {
      ++overLongLines_;
      last = {};
    }
    if (failed_ || last.empty()) {
      Close();
      return {};
    }
    status = kLogLineRead;
    return last;
  }
}

}  // namespace tollix
