// Where the fields of a log line of exactly the navigator's shape lie, from its commas and length
// alone ("03-15-1994,2400,T14:05:33,READ,12.3,CHESSCLB"), and a table of the shapes seen so far,
// for the load's AVX2 way (navigator_avx2.h reads the fields from these places).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace tollix {

// Where the fields of a line of the navigator's shape lie, found from where its commas are.
struct NavigatorFields {
  size_t c2, c4, c5;   // the second, fourth and fifth comma (the first is at 10, the third c2 + 10)
  size_t forumSize;    // up to the sixth comma, or the end of the line
  size_t numberSizes;  // NumberSizes of the baud's and the minutes' field
};

// The baud's and the minutes' field sizes (1 to 8 each) together, as one of 64.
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
  const size_t baudDigits = at.c2 - 11, minutesSize = at.c5 - at.c4 - 1;
  at.numberSizes = NumberSizes(baudDigits, minutesSize);
  return ((commas & 0x7FF) == 0x400) & (baudDigits - 1 < 8) & (c3 == at.c2 + 10) & (at.c4 > c3 + 1) &
         (minutesSize - 3 <= 5) & (forumEnd > at.c5 + 1);
}

// The places of the fields of the lines seen so far, by their commas and length: a log's lines
// come in a few dozen shapes, so that a line's places are mostly one look away, and a line of
// another shape is known as soon. A hash table of pairs of slots (two-way set-associative): two
// shapes whose hash falls on the same pair are both kept there; a third takes the second's slot.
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

}  // namespace tollix
