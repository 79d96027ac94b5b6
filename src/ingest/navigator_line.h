// The record of a log line of exactly the shape the navigator writes, read from where its commas
// are: "03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB". The load tries it before the usual
// one-pass parse and the general field rules, and it gives the record those give.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/digit_words.h"
#include "ingest/line_words.h"
#include "model/usage_record.h"

namespace tollix {

static_assert(offsetof(UsageRecord, forumName) == 0 && offsetof(UsageRecord, dateText) == 8 &&
                  offsetof(UsageRecord, timeText) == 16 && offsetof(UsageRecord, baud) == 22 &&
                  offsetof(UsageRecord, minutes) == 24,
              "the navigator's records are laid in at these places");

// A record's bytes as the words that are laid into it.
struct NavigatorRecord {
  uint64_t forum;        // bytes 0-7, the forum name
  uint64_t date;         // 8-15, the date text
  uint64_t timeAndBaud;  // 16-23, the time text and then the baud's two little-endian bytes
  uint16_t minutes;      // 24-25
};

// Bytes that must be loadable from a line's start, whatever its length.
inline constexpr size_t kNavigatorLoadReach = 128;

// Where the fields of a line of the navigator's shape lie, found from where its commas are.
struct NavigatorFields {
  size_t c2, c3, c4, c5;               // the second to the fifth comma
  size_t forumEnd;                     // the sixth comma, or the end of the line
  size_t baudDigits, minutesSize;      // the baud field's length, the minutes field's
  unsigned opened;                     // 1 when the date, time and forum open with neither blank nor NUL
};

// The first `length` bytes from `line` (fewer than 64) are the line, and bit k of `commas` is set
// where byte k of it is a comma. True, with the fields' places, when its commas and field sizes
// are the navigator's: a date field of ten bytes, a baud of one to eight bytes, a time field of
// nine bytes, a fourth field, minutes of three to eight bytes and a forum field.
[[gnu::always_inline]] inline bool FindNavigatorFields(const char* line, size_t length, uint64_t commas,
                                                       NavigatorFields& at) {
  // The date field's comma at byte 10, then the other four (64 for a comma that is not there),
  // and where the forum field ends: the sixth comma or the end of the line.
  uint64_t rest = commas & (commas - 1);
  const auto next = [&rest] {
    const auto place = static_cast<size_t>(std::countr_zero(rest));
    rest &= rest - 1;
    return place;
  };
  at.c2 = next();
  at.c3 = next();
  at.c4 = next();
  at.c5 = next();
  at.forumEnd = static_cast<size_t>(std::countr_zero(rest | (uint64_t{1} << length)));
  // Sizes as unsigned differences, so that a comma that is missing or too soon fails them.
  at.baudDigits = at.c2 - 11;
  at.minutesSize = at.c5 - at.c4 - 1;
  const bool sized = ((commas & 0x7FF) == 0x400) & (at.baudDigits - 1 < 8) & (at.c3 == at.c2 + 10) &
                     (at.c4 > at.c3 + 1) & (at.minutesSize - 3 <= 5) & (at.forumEnd > at.c5 + 1);
  if (!sized) return false;
  // Blanks and NULs, the two bytes that differ from 0 only in bit 5, would be cut from the fields.
  const auto opens = [line](size_t place) {
    return static_cast<unsigned>((static_cast<uint8_t>(line[place]) & 0xDF) != 0);
  };
  at.opened = opens(0) & opens(at.c2 + 1) & opens(at.c5 + 1);
  return true;
}

// The first `length` bytes from `line` (fewer than 64) are the line, and bit k of `commas` is set
// where byte k of it is a comma. True, with the record's words, for a line of the navigator's
// shape: a date field of ten bytes, a baud of one to eight digits, a time field of nine bytes,
// a fourth field, minutes of one to six digits, a point and one digit, and a forum field, the
// date, time and forum not opening with a blank or NUL. Any other line is false.
[[gnu::always_inline]] inline bool ReadNavigatorLine(const char* line, size_t length, uint64_t commas,
                                                     NavigatorRecord& out) {
  using namespace line_words;
  if constexpr (std::endian::native != std::endian::little) return false;
  NavigatorFields at;
  if (!FindNavigatorFields(line, length, commas, at)) return false;
  const size_t c2 = at.c2, c5 = at.c5, forumEnd = at.forumEnd, baudDigits = at.baudDigits, minutesSize = at.minutesSize;

  uint64_t flaws = 0;
  const uint64_t baud = DigitsValue(Word(line + 11), baudDigits, flaws);
  // The minutes' last digit is the word's top byte and their point the one below it; the digits
  // before the point move up onto it, so that the digits stand together at the top.
  const uint64_t minutesWord = Word(line + c5 - 8);
  flaws |= ((minutesWord >> 48) & 0xFF) ^ '.';
  const uint64_t minutesDigits = (minutesWord & 0xFF00000000000000u) | ((minutesWord << 8) & 0x00FFFFFFFFFFFFFFu);
  const uint64_t minutes = TopDigitsValue(minutesDigits, minutesSize - 1, flaws);

  // The date's last four characters, then its first two, then its characters 4 and 5.
  const uint64_t head = Word(line);
  out.date = (Word(line + 6) & 0xFFFFFFFFu) | ((head & 0xFFFF) << 32) | (((head >> 24) & 0xFFFF) << 48);
  // The time's characters 2 and 3, 5 and 6, 8 and 9 (its last two), then the baud's low 16 bits.
  const uint64_t time = Word(line + c2 + 2);
  out.timeAndBaud = (time & 0xFFFF) | ((time >> 8) & 0xFFFF0000u) | ((time >> 16) & 0xFFFF00000000u) | (baud << 48);
  out.minutes = static_cast<uint16_t>(minutes);
  out.forum = ForumWord(Word(line + c5 + 1), forumEnd - c5 - 1);
  return (at.opened != 0) && flaws == 0;
}

// Lays the words into the record's 26 bytes.
inline void PutNavigatorRecord(void* record, const NavigatorRecord& words) {
  auto* const bytes = static_cast<char*>(record);
  std::memcpy(bytes, &words.forum, 8);
  std::memcpy(bytes + 8, &words.date, 8);
  std::memcpy(bytes + 16, &words.timeAndBaud, 8);
  std::memcpy(bytes + 24, &words.minutes, 2);
}

}  // namespace tollix
