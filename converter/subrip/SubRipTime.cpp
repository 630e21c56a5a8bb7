#include "converter/subrip/SubRipTime.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace subconv {
namespace {

// Reads one to `most` decimal digits (any script, as the pattern's \d) at
// `at`.
std::optional<long long> digitsAt(std::u16string_view text, size_t& at, int most, int* count = nullptr) {
  long long value = 0;
  int n = 0;
  while (n < most && at < text.size()) {
    if (text[at] < 0x80) {  // nearly every character here; no property lookup
      if (text[at] < u'0' || text[at] > u'9') break;
      value = value * 10 + (text[at++] - u'0');
      ++n;
      continue;
    }
    UChar32 c;
    size_t next = at;
    U16_NEXT(text.data(), next, text.size(), c);
    if (u_charType(c) != U_DECIMAL_DIGIT_NUMBER) break;
    value = value * 10 + u_charDigitValue(c);
    at = next;
    ++n;
  }
  if (count) *count = n;
  if (n == 0) return std::nullopt;
  return value;
}

bool expect(std::u16string_view text, size_t& at, char16_t c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

double clampedMilliseconds(double seconds) {
  // Past about 31,000 years the count would overflow; no subtitle gets there.
  constexpr double kLargest = 1e15;
  return std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, kLargest) : 0.0;
}

// std::llround of clampedMilliseconds(seconds), without the library call:
// for x from 0.5 up, adding 0.5 and truncating gives the same (the sum
// rounds to a neighbour within the same integer part), and below 0.5 the
// answer is 0, where the sum could round up to 1.
long long roundedMilliseconds(double seconds) {
  const double x = clampedMilliseconds(seconds);
  return x < 0.5 ? 0 : static_cast<long long>(x + 0.5);
}

}  // namespace

bool isPlainSubRipStamp(const char16_t* stamp) {
#if defined(__SSE2__)
  // Units 0 to 7 and 4 to 11, each lane tested at once: two bits a lane in
  // the masks, digits at 0, 1, 3, 4, 6, 7 and 9 to 11, ":" at 2 and 5, the
  // separator at 8 (lane 4 of the second load).
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stamp));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stamp + 4));
  auto digits = [](__m128i units) {
    const __m128i above = _mm_subs_epu16(_mm_sub_epi16(units, _mm_set1_epi16(u'0')), _mm_set1_epi16(9));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128()));
  };
  const int colons = _mm_movemask_epi8(_mm_cmpeq_epi16(first, _mm_set1_epi16(u':')));
  const int separator = _mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi16(second, _mm_set1_epi16(u',')), _mm_cmpeq_epi16(second, _mm_set1_epi16(u'.'))));
  return (digits(first) & 0xF3CF) == 0xF3CF && (colons & 0x0C30) == 0x0C30 && (digits(second) & 0xFC00) == 0xFC00 &&
         (separator & 0x0300) == 0x0300;
#else
  auto digit = [&](size_t i) { return stamp[i] >= u'0' && stamp[i] <= u'9'; };
  return digit(0) && digit(1) && stamp[2] == u':' && digit(3) && digit(4) && stamp[5] == u':' && digit(6) && digit(7) &&
         (stamp[8] == u',' || stamp[8] == u'.') && digit(9) && digit(10) && digit(11);
#endif
}

std::optional<double> subRipSecondsFromString(std::u16string_view stamp) {
  // "00:00:00,000" as writers write it, each field with all its digits: the
  // same sum as below, without a call a field.
  if (stamp.size() == 12 && isPlainSubRipStamp(stamp.data())) {
    auto value = [&](size_t i) { return static_cast<long long>(stamp[i] - u'0'); };
    const long long hours = value(0) * 10 + value(1);
    const long long minutes = value(3) * 10 + value(4);
    const long long seconds = value(6) * 10 + value(7);
    const double whole = static_cast<double>(hours * 3600 + minutes * 60 + seconds);
    return whole + static_cast<double>(value(9) * 100 + value(10) * 10 + value(11)) / 1000.0;
  }
  size_t at = 0;
  auto hours = digitsAt(stamp, at, 2);
  if (!hours || !expect(stamp, at, ':')) return std::nullopt;
  auto minutes = digitsAt(stamp, at, 2);
  if (!minutes || !expect(stamp, at, ':')) return std::nullopt;
  auto seconds = digitsAt(stamp, at, 2);
  if (!seconds) return std::nullopt;
  double whole = static_cast<double>(*hours * 3600 + *minutes * 60 + *seconds);
  if (at == stamp.size()) return whole;
  if (stamp[at] != u',' && stamp[at] != u'.') return std::nullopt;
  ++at;
  int fractionDigits = 0;
  auto fraction = digitsAt(stamp, at, 3, &fractionDigits);
  if (!fraction || at != stamp.size()) return std::nullopt;
  static constexpr double kScale[] = {1, 10, 100, 1000};
  return whole + static_cast<double>(*fraction) / kScale[fractionDigits];
}

bool fitsSubRipTime(double seconds) {
  static const long long kLargest = std::llround(kLargestSubRipSeconds * 1000.0);
  return roundedMilliseconds(seconds) <= kLargest;
}

void appendSubRipTime(std::u16string& out, double seconds, char16_t separator) {
  const long long ms = roundedMilliseconds(seconds);
  // Written by hand, in one append: this runs twice per cue, and printf, or
  // a loop a digit, dominated writing a film. Below 100 hours the fields are
  // split with 32-bit division, the cheaper.
  char16_t buffer[32];
  char16_t* p = buffer;
  auto two = [&](unsigned value) {
    *p++ = static_cast<char16_t>(u'0' + value / 10);
    *p++ = static_cast<char16_t>(u'0' + value % 10);
  };
  const long long hours = ms / 3600000;
  if (hours < 100) {
    two(static_cast<unsigned>(hours));
  } else {
    char16_t digits[20];
    int n = 0;
    for (long long rest = hours; rest > 0; rest /= 10) digits[n++] = static_cast<char16_t>(u'0' + rest % 10);
    while (n > 0) *p++ = digits[--n];
  }
  const auto withinHour = static_cast<std::uint32_t>(ms % 3600000);
  *p++ = u':';
  two(withinHour / 60000);
  *p++ = u':';
  two(withinHour / 1000 % 60);
  *p++ = separator;
  const std::uint32_t fraction = withinHour % 1000;
  *p++ = static_cast<char16_t>(u'0' + fraction / 100);
  two(fraction % 100);
  out.append(buffer, static_cast<size_t>(p - buffer));
}

}  // namespace subconv
