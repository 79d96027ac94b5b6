// From a log line's bytes to its usage record.
#include "ingest/log_record.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The high bit of each byte that holds a comma, for eight bytes, exactly: the arithmetic
// keeps every byte to itself, so no carry flags a neighbour.
uint64_t CommaBits(uint64_t word) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  const uint64_t x = word ^ (0x0101010101010101u * static_cast<uint8_t>(','));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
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
  // NextField's walk in one pass over the line, eight bytes at a time where the machine allows.
  // The fields past the sixth would only be read and dropped, so the walk ends with the sixth.
  const char* begins[7];  // fields 1 to `count`, as plain pointers and sizes that need no clearing
  size_t sizes[7];
  size_t count = 0;
  const char* const bytes = line.data();
  const size_t length = line.size();
  size_t start = 0;  // where the current field begins
  // Ends the current field at a comma; false when the splitting is over.
  const auto fieldEndsAt = [&](size_t comma) {
    if (comma == start) return false;  // an empty field ends the splitting
    size_t first = start;
    while (first < comma && (bytes[first] == ' ' || bytes[first] == '\0')) ++first;
    ++count;
    begins[count] = bytes + first;
    sizes[count] = comma - first;
    start = comma + 1;
    return count < 6;
  };
  bool more = true;
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; more && i + 8 <= length; i += 8) {
      uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      for (uint64_t commas = CommaBits(word); more && commas != 0; commas &= commas - 1) {
        more = fieldEndsAt(i + static_cast<size_t>(std::countr_zero(commas)) / 8);
      }
    }
  }
  for (; more && i < length; ++i) {
    if (bytes[i] == ',') more = fieldEndsAt(i);
  }
  if (more && start < length) fieldEndsAt(length);
  // Built whole rather than cleared first: clearing the 112 bytes costs more than the split.
  const auto field = [&](size_t k) { return k <= count ? std::string_view(begins[k], sizes[k]) : std::string_view(); };
  return LogFields{{std::string_view(), field(1), field(2), field(3), field(4), field(5), field(6)}};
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
