// From a log line's bytes to its usage record.
#include "ingest/log_record.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "ingest/log_lines.h"
#include "base/numbers.h"

namespace tollix {

namespace {

// Substrings that, like the usual string functions, give what there is when asked for more.
std::string_view Left(std::string_view text, size_t count) { return text.substr(0, std::min(count, text.size())); }

std::string_view Right(std::string_view text, size_t count) {
  return count >= text.size() ? text : text.substr(text.size() - count);
}

std::string_view Mid(std::string_view text, size_t start1, size_t count) {
  if (start1 > text.size()) return {};
  return text.substr(start1 - 1, count);
}

std::string_view StripLeading(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\0')) ++i;
  return field.substr(i);
}

// Lays the pieces one after another into the fixed field, cutting or padding with blanks.
template <size_t N>
void Compose(std::array<char, N>& out, std::initializer_list<std::string_view> pieces) {
  size_t at = 0;
  for (std::string_view piece : pieces) {
    // Pieces are a few bytes long; a plain loop beats a library call here.
    for (size_t i = 0; i < piece.size() && at < N; ++i) out[at++] = piece[i];
  }
  while (at < N) out[at++] = ' ';
}

int16_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value))); }

// The minutes field with its first point taken out, read as a whole number.
int32_t ReadMinutes(std::string_view field) {
  size_t point = 0;
  while (point < field.size() && field[point] != '.') ++point;
  if (point == field.size()) return ReadWholeNumber(field);
  // A field of a log line fits the block buffer; only a longer text from elsewhere needs more.
  if (field.size() > kLogBlockSize) {
    std::string joined(field.substr(0, point));
    joined += field.substr(point + 1);
    return ReadWholeNumber(joined);
  }
  std::array<char, kLogBlockSize> joined;
  size_t length = 0;
  for (size_t i = 0; i < field.size(); ++i) {
    if (i != point) joined[length++] = field[i];
  }
  return ReadWholeNumber(std::string_view(joined.data(), length));
}

// What each byte of the sixth field becomes in a forum name: a to z upper-cased, "*" a blank.
constexpr std::array<char, 256> kForumBytes = [] {
  std::array<char, 256> map{};
  for (int c = 0; c < 256; ++c) {
    int mapped = c;
    if (c >= 'a' && c <= 'z') mapped = c - 'a' + 'A';
    if (c == '*') mapped = ' ';
    map[static_cast<size_t>(c)] = static_cast<char>(static_cast<uint8_t>(mapped));
  }
  return map;
}();

}  // namespace

std::string_view NextField(size_t& position, std::string_view line) {
  if (position == 0 || position > line.size()) {
    position = line.size() + 1;
    return {};
  }
  const size_t from = position - 1;
  size_t comma = from;
  while (comma < line.size() && line[comma] != ',') ++comma;
  position = comma < line.size() ? comma + 2 : line.size() + 1;
  return line.substr(from, comma - from);
}

LogFields SplitLogLine(std::string_view line) {
  LogFields fields{};
  size_t position = 1;
  for (size_t k = 1; k < fields.size(); ++k) {
    const std::string_view field = NextField(position, line);
    if (field.empty()) break;  // an empty field ends the splitting
    fields[k] = StripLeading(field);
  }
  return fields;
}

bool IsAllBlanksAndNuls(std::string_view line) { return StripLeading(line).empty(); }

UsageRecord BuildUsageRecord(const LogFields& fields) {
  UsageRecord record;
  FillUsageRecord(record, fields);
  return record;
}

void FillUsageRecord(UsageRecord& record, const LogFields& fields) {
  // From five characters on, the three pieces of the date are whole (and from six those of the
  // time), so the common case copies bytes straight into place.
  const std::string_view date = fields[1];
  if (const size_t n = date.size(); n >= 5) {
    const char bytes[8] = {date[n - 4], date[n - 3], date[n - 2], date[n - 1], date[0], date[1], date[3], date[4]};
    std::memcpy(record.dateText.data(), bytes, sizeof bytes);
  } else {
    Compose(record.dateText, {Right(date, 4), Left(date, 2), Mid(date, 4, 2)});
  }
  record.baud.Set(Low16(ReadWholeNumber(fields[2])));
  const std::string_view time = fields[3];
  if (const size_t n = time.size(); n >= 6) {
    const char bytes[6] = {time[1], time[2], time[4], time[5], time[n - 2], time[n - 1]};
    std::memcpy(record.timeText.data(), bytes, sizeof bytes);
  } else {
    Compose(record.timeText, {Mid(time, 2, 2), Mid(time, 5, 2), Right(time, 2)});
  }
  record.minutes.Set(Low16(ReadMinutes(fields[5])));
  const std::string_view forum = fields[6];
  const size_t kept = std::min(forum.size(), record.forumName.size());
  for (size_t i = 0; i < kept; ++i) record.forumName[i] = kForumBytes[static_cast<uint8_t>(forum[i])];
  for (size_t i = kept; i < record.forumName.size(); ++i) record.forumName[i] = ' ';
}

}  // namespace tollix
