// Where the commas and CRs are in the 64 bytes from a line's start, on each path the load may cut
// lines by: AVX2, SSE2 or plain words. The buffer may be read 64 bytes past any line's start.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "ingest/line_words.h"
#include "ingest/vector_bytes.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TOLLIX_X86 1
#endif

namespace tollix::line_marks {

// Bit k set where byte k of the 64 bytes from p is a comma, and where it is a CR.
struct LineMarks {
  uint64_t commas;
  uint64_t lineEnds;
};

// Eight bytes at a time in plain words: each byte's high bit where it matches, gathered into
// eight bits by one multiply (every term lands on a bit of its own, so nothing carries).
inline LineMarks WordMarks(const char* p) {
  using namespace line_words;
  LineMarks marks{0, 0};
  const auto gather = [](uint64_t highBits) { return ((highBits >> 7) * 0x0102040810204080u) >> 56; };
  for (size_t i = 0; i < 64; i += 8) {
    if constexpr (std::endian::native == std::endian::little) {
      const uint64_t word = Word(p + i);
      marks.commas |= gather(ZeroBytes(word ^ (kOnes * ','))) << i;
      marks.lineEnds |= gather(ZeroBytes(word ^ (kOnes * '\r'))) << i;
    } else {
      for (size_t k = i; k < i + 8; ++k) {
        marks.commas |= uint64_t{p[k] == ','} << k;
        marks.lineEnds |= uint64_t{p[k] == '\r'} << k;
      }
    }
  }
  return marks;
}

#if defined(TOLLIX_X86) && defined(__SSE2__)
inline LineMarks Sse2Marks(const char* p) {
  const __m128i comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r');
  LineMarks marks{0, 0};
  for (int i = 0; i < 64; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    marks.commas |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, comma)))} << i;
    marks.lineEnds |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)))} << i;
  }
  return marks;
}

[[gnu::target("avx2")]] inline LineMarks Avx2Marks(const char* p) {
  const vector_bytes::VectorBytes* const k = vector_bytes::Constants();
  const __m256i comma = _mm256_load_si256(reinterpret_cast<const __m256i*>(k->commas.data()));
  const __m256i cr = _mm256_load_si256(reinterpret_cast<const __m256i*>(k->lineEnds.data()));
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const auto bits = [](int mask) { return uint64_t{static_cast<uint32_t>(mask)}; };
  return {bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, comma))) |
              (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, comma))) << 32),
          bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr))) |
              (bits(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr))) << 32)};
}
#endif

}  // namespace tollix::line_marks
