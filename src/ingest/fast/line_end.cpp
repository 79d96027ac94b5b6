// The first CR with a byte after it: lines are short, so the search is inline, 16 bytes at a time,
// the last block overlapping the one before it rather than reading past the bytes.
#include "ingest/fast/line_end.h"

#include <bit>
#include <cstring>

#include "platform/processor.h"

#if defined(TOLLIX_X86)
#include <emmintrin.h>
#endif

namespace tollix {

const char* FindLogLineEnd(const char* from, size_t length) {
  if (length < 2) return nullptr;
  const size_t searched = length - 1;
#if defined(TOLLIX_X86)
  if (searched >= 16) {
    const __m128i cr = _mm_set1_epi8('\r');
    const auto found = [&](size_t at) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
    };
    for (size_t at = 0;; at += 16) {
      if (at + 16 > searched) at = searched - 16;
      if (const unsigned mask = found(at)) return from + at + static_cast<size_t>(std::countr_zero(mask));
      if (at + 16 == searched) return nullptr;
    }
  }
#endif
  return static_cast<const char*>(std::memchr(from, '\r', searched));
}

}  // namespace tollix
