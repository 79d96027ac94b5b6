// A log line of the usual shape into its record in one pass: the commas found 16 bytes at a
// time (SSE2), the fields read as whole words (SWAR), no loop over a field's bytes and few
// branches. The field rules are those of log_record.cpp; the tests hold the two against each other.
#include "ingest/fast/usual_line.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/digit_words.h"
#include "ingest/fast/line_words.h"
#include "ingest/log_record.h"
#include "platform/processor.h"

#if defined(TOLLIX_X86)
#include <emmintrin.h>
#endif

namespace tollix {

namespace {

using namespace line_words;

constexpr size_t kShortestUsual = 16;
constexpr size_t kLongestUsual = 64;  // the commas of one line fit one 64-bit mask

// Bit k set where byte k of a line of 16 to 64 bytes is a comma. The blocks overlap at the
// end rather than read past the line.
uint64_t CommaMask(const char* bytes, size_t length) {
#if defined(TOLLIX_X86)
  const __m128i comma = _mm_set1_epi8(',');
  const auto block = [&](size_t at) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, comma)))) << at;
  };
  const size_t last = length - 16;
  return block(0) | block(std::min<size_t>(16, last)) | block(std::min<size_t>(32, last)) | block(last);
#else
  uint64_t mask = 0;
  for (size_t i = 0; i < length; ++i) mask |= uint64_t{bytes[i] == ','} << i;
  return mask;
#endif
}

// Eight bytes of the line from `at` as one word, first byte lowest.
uint64_t Word(const char* bytes, size_t at) { return line_words::Word(bytes + at); }

// The same for a field near the line's end: the load starts earlier and the word is shifted
// down, so nothing past the line is read; the bytes above its end come out as zeros.
uint64_t WordBefore(const char* bytes, size_t length, size_t at) {
  const size_t from = std::min(at, length - 8);
  return Word(bytes, from) >> (8 * (at - from));
}

int16_t Low16(uint64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

}  // namespace

bool FillUsualLineRecord(UsageRecord& record, std::string_view line) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const char* const bytes = line.data();
  const size_t length = line.size();
  if (length - kShortestUsual > kLongestUsual - kShortestUsual) return false;
  uint64_t commas = CommaMask(bytes, length);
  const auto next = [&] {
    const auto at = static_cast<size_t>(std::countr_zero(commas));
    commas &= commas - 1;
    return at;
  };
  const size_t c1 = next(), c2 = next(), c3 = next(), c4 = next();
  if (commas == 0) return false;  // fewer than five commas
  const size_t c5 = next();
  const size_t c6 = commas != 0 ? static_cast<size_t>(std::countr_zero(commas)) : length;
  // Sizes as unsigned differences, so that an empty field's size minus one is the largest.
  const size_t baudSize = c2 - c1 - 1, timeSize = c3 - c2 - 1, minutesSize = c5 - c4 - 1;
  const bool sized = (c1 >= 5) & (baudSize - 1 < 8) & (timeSize >= 6) & (c4 - c3 >= 2) & (minutesSize - 1 < 8) &
                     (c6 - c5 >= 2);
  if (!sized) return false;
  // No field that is used begins with a blank or NUL, the two bytes that differ from 0 only in
  // bit 5 (the fourth field is only passed over).
  // As numbers and'ed together: one test, not a branch for each field.
  const auto opens = [&](size_t at) -> unsigned { return (static_cast<uint8_t>(bytes[at]) & 0xDF) != 0; };
  if ((opens(0) & opens(c1 + 1) & opens(c2 + 1) & opens(c4 + 1) & opens(c5 + 1)) == 0) return false;

  // The sizes leave eight bytes after the starts of the baud and time fields and around the
  // date's year; the minutes and the forum may sit at the line's end.
  uint64_t bad = 0;
  const uint64_t baud = DigitsValue(Word(bytes, c1 + 1), baudSize, bad);
  // The minutes field without its first point; a second point is no digit.
  uint64_t minutesWord = WordBefore(bytes, length, c4 + 1);
  const uint64_t points = ZeroBytes(minutesWord ^ (kOnes * '.')) & LowBytes(minutesSize);
  const uint64_t before = points != 0 ? Below(static_cast<size_t>(std::countr_zero(points)) / 8) : ~uint64_t{0};
  minutesWord = (minutesWord & before) | ((minutesWord >> 8) & ~before);
  const size_t minutesDigits = minutesSize - (points != 0);
  bad |= minutesDigits == 0;
  const uint64_t minutes = DigitsValue(minutesWord, minutesDigits | (minutesDigits == 0), bad);
  if (bad != 0) return false;

  // The date's last four characters, then its first two, then its characters 4 and 5.
  const uint64_t head = Word(bytes, 0);
  const uint64_t date = (Word(bytes, c1 - 4) & 0xFFFFFFFFu) | (((head & 0xFFFF) | ((head >> 8) & 0xFFFF0000u)) << 32);
  // The time's characters 2 and 3, then 5 and 6, then its last two.
  const uint64_t time = Word(bytes, c2 + 1);
  const uint64_t timeText =
      ((time >> 8) & 0xFFFF) | (((time >> 32) & 0xFFFF) << 16) | ((Word(bytes, c3 - 2) & 0xFFFF) << 32);
  const uint64_t forum = ForumWord(WordBefore(bytes, length, c5 + 1), c6 - c5 - 1);

  std::memcpy(record.forumName.data(), &forum, 8);
  std::memcpy(record.dateText.data(), &date, 8);
  std::memcpy(record.timeText.data(), &timeText, 6);
  record.baud.Set(Low16(baud));
  record.minutes.Set(Low16(minutes));
  return true;
}

void FillRecordFromLine(UsageRecord& record, std::string_view line) {
  if (!FillUsualLineRecord(record, line)) FillUsageRecord(record, SplitLogLine(line));
}

}  // namespace tollix
