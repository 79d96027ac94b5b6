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
  size_t c2, c4, c5;               // the second, fourth and fifth comma (the third is c2 + 10)
  size_t forumSize;                // up to the sixth comma, or the end of the line
  size_t baudDigits, minutesSize;  // the baud field's length, the minutes field's
  size_t numberSizes;              // NumberSizes(baudDigits, minutesSize)
};

// The baud's and the minutes' sizes (1 to 8 each) together, as one of 64.
inline constexpr size_t NumberSizes(size_t baudDigits, size_t minutesSize) { return (baudDigits - 1) * 8 + (minutesSize - 1); }

// True, with the fields' places, when a line of `length` bytes (fewer than 64) whose bit k of
// `commas` is set where its byte k is a comma has the navigator's commas and field sizes: a date
// field of ten bytes, a baud of one to eight bytes, a time field of nine bytes, a fourth field,
// minutes of three to eight bytes and a forum field. Its bytes are not looked at.
[[gnu::always_inline]] inline bool FindNavigatorFields(size_t length, uint64_t commas, NavigatorFields& at) {
  // The date field's comma at byte 10, then the other four (64 for a comma that is not there),
  // and where the forum field ends: the sixth comma or the end of the line.
  uint64_t rest = commas & (commas - 1);
  const auto next = [&rest] {
    const auto place = static_cast<size_t>(std::countr_zero(rest));
    rest &= rest - 1;
    return place;
  };
  at.c2 = next();
  const size_t c3 = next();
  at.c4 = next();
  at.c5 = next();
  const auto forumEnd = static_cast<size_t>(std::countr_zero(rest | (uint64_t{1} << length)));
  // Sizes as unsigned differences, so that a comma that is missing or too soon fails them.
  at.forumSize = forumEnd - at.c5 - 1;
  at.baudDigits = at.c2 - 11;
  at.minutesSize = at.c5 - at.c4 - 1;
  at.numberSizes = NumberSizes(at.baudDigits, at.minutesSize);
  return ((commas & 0x7FF) == 0x400) & (at.baudDigits - 1 < 8) & (c3 == at.c2 + 10) & (at.c4 > c3 + 1) &
         (at.minutesSize - 3 <= 5) & (forumEnd > at.c5 + 1);
}

// 1 when the date, time and forum fields open with neither blank nor NUL, the two bytes that
// differ from 0 only in bit 5 (they would be cut from the fields).
[[gnu::always_inline]] inline unsigned NavigatorFieldsOpen(const char* line, const NavigatorFields& at) {
  const auto opens = [line](size_t place) {
    return static_cast<unsigned>((static_cast<uint8_t>(line[place]) & 0xDF) != 0);
  };
  return opens(0) & opens(at.c2 + 1) & opens(at.c5 + 1);
}

// The places of the fields of the lines seen so far, by their commas and length: a log's lines
// come in a few dozen shapes, so that a line's places are mostly one look away, and a line of
// another shape is known as soon. Two shapes whose look falls on the same place are both kept
// there; a third takes the place of the second.
class NavigatorShapes {
 public:
  // FindNavigatorFields' answer.
  [[gnu::always_inline]] bool Find(size_t length, uint64_t commas, NavigatorFields& at) {
    Slot* const pair = slots_[((commas + length) * 0x9E3779B97F4A7C15u) >> (64 - kPairBits)];
    const Slot* slot = &pair[0];
    if (!slot->Holds(length, commas)) slot = pair[1].Holds(length, commas) ? &pair[1] : Learn(pair, length, commas);
    at.c2 = slot->c2;
    at.c4 = slot->c4;
    at.c5 = slot->c5;
    at.forumSize = slot->forumSize;
    at.baudDigits = at.c2 - 11;
    at.minutesSize = at.c5 - at.c4 - 1;
    at.numberSizes = slot->numberSizes;
    return slot->shaped != 0;
  }

 private:
  static constexpr unsigned kPairBits = 8;
  // Every place is below 64; a slot never written has a length no line has.
  static constexpr uint8_t kNoLength = 0xFF;
  struct Slot {
    uint64_t commas = 0;
    uint8_t length = kNoLength, shaped = 0, c2 = 0, c4 = 0, c5 = 0, forumSize = 0, numberSizes = 0;
    bool Holds(size_t lineLength, uint64_t lineCommas) const { return commas == lineCommas && length == lineLength; }
  };
  [[gnu::noinline]] static const Slot* Learn(Slot* pair, size_t length, uint64_t commas) {
    Slot& slot = pair[0].length != kNoLength ? pair[1] : pair[0];
    NavigatorFields at{};
    const bool shaped = FindNavigatorFields(length, commas, at);
    // The places of a line of another shape are never used (and may be 64).
    if (!shaped) at = NavigatorFields{};
    slot.commas = commas;
    slot.length = static_cast<uint8_t>(length);
    slot.shaped = shaped ? 1 : 0;
    slot.c2 = static_cast<uint8_t>(at.c2);
    slot.c4 = static_cast<uint8_t>(at.c4);
    slot.c5 = static_cast<uint8_t>(at.c5);
    slot.forumSize = static_cast<uint8_t>(at.forumSize);
    slot.numberSizes = static_cast<uint8_t>(at.numberSizes);
    return &slot;
  }
  Slot slots_[size_t{1} << kPairBits][2];
};

// The record's words of a line whose fields FindNavigatorFields found at `at`: false unless the
// baud is digits, the minutes are one to six digits, a point and one digit, and the date, time
// and forum do not open with a blank or NUL.
[[gnu::always_inline]] inline bool ReadNavigatorFields(const char* line, const NavigatorFields& at, NavigatorRecord& out) {
  using namespace line_words;
  if constexpr (std::endian::native != std::endian::little) return false;
  const size_t c2 = at.c2, c5 = at.c5, baudDigits = at.baudDigits, minutesSize = at.minutesSize;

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
  out.forum = ForumWord(Word(line + c5 + 1), at.forumSize);
  return (NavigatorFieldsOpen(line, at) != 0) && flaws == 0;
}

// The first `length` bytes from `line` (fewer than 64) are the line, and bit k of `commas` is set
// where byte k of it is a comma. True, with the record's words, for a line of the navigator's
// shape: a date field of ten bytes, a baud of one to eight digits, a time field of nine bytes,
// a fourth field, minutes of one to six digits, a point and one digit, and a forum field, the
// date, time and forum not opening with a blank or NUL. Any other line is false.
[[gnu::always_inline]] inline bool ReadNavigatorLine(const char* line, size_t length, uint64_t commas,
                                                     NavigatorRecord& out) {
  NavigatorFields at;
  return FindNavigatorFields(length, commas, at) && ReadNavigatorFields(line, at, out);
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
