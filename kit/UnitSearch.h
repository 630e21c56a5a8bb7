#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Finding one UTF-16 unit in a text eight units at a time. The standard
// library's search for char16_t goes unit by unit, and the readers look for
// "<" and ">" across whole films.

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vq {

// The first `unit` at or after `from`, or npos.
inline std::size_t findUnit(std::u16string_view text, char16_t unit, std::size_t from = 0) {
  const char16_t* data = text.data();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted));
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; at < text.size(); ++at) {
    if (data[at] == unit) return at;
  }
  return std::u16string_view::npos;
}

// The first `one` or `other` at or after `from`, or npos.
inline std::size_t findEitherUnit(std::u16string_view text, char16_t one, char16_t other, std::size_t from = 0) {
  const char16_t* data = text.data();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi16(static_cast<short>(one));
  const __m128i second = _mm_set1_epi16(static_cast<short>(other));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, first), _mm_cmpeq_epi16(block, second)));
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; at < text.size(); ++at) {
    if (data[at] == one || data[at] == other) return at;
  }
  return std::u16string_view::npos;
}

// The first of `a`, `b` and `c` at or after `from`, or npos.
inline std::size_t findAnyUnit(std::u16string_view text, char16_t a, char16_t b, char16_t c, std::size_t from = 0) {
  const char16_t* data = text.data();
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi16(static_cast<short>(a));
  const __m128i second = _mm_set1_epi16(static_cast<short>(b));
  const __m128i third = _mm_set1_epi16(static_cast<short>(c));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, first), _mm_cmpeq_epi16(block, second)),
                                      _mm_cmpeq_epi16(block, third));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; at < text.size(); ++at) {
    if (data[at] == a || data[at] == b || data[at] == c) return at;
  }
  return std::u16string_view::npos;
}

// The last `unit` before `end` (at most the text's size), or npos.
inline std::size_t findLastUnit(std::u16string_view text, char16_t unit, std::size_t end) {
  const char16_t* data = text.data();
  std::size_t at = end < text.size() ? end : text.size();
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  for (; at >= 8; at -= 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 8));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted));
    if (mask != 0) return at - 8 + static_cast<std::size_t>(31 - __builtin_clz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; at > 0; --at) {
    if (data[at - 1] == unit) return at - 1;
  }
  return std::u16string_view::npos;
}

inline std::size_t findLastUnit(std::u16string_view text, char16_t unit) {
  return findLastUnit(text, unit, text.size());
}

}  // namespace vq
