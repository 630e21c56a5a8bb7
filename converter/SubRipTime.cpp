#include "converter/SubRipTime.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

namespace subconv {
namespace {

// Reads `count` decimal digits (any script, as the pattern's \d) at `at`.
std::optional<long long> digitsAt(const icu::UnicodeString& text, int32_t& at, int count) {
  long long value = 0;
  for (int n = 0; n < count; ++n) {
    if (at >= text.length()) return std::nullopt;
    UChar32 c = text.char32At(at);
    int32_t digit = u_charDigitValue(c);
    if (digit < 0 || u_charType(c) != U_DECIMAL_DIGIT_NUMBER) return std::nullopt;
    value = value * 10 + digit;
    at += U16_LENGTH(c);
  }
  return value;
}

bool expect(const icu::UnicodeString& text, int32_t& at, UChar c) {
  if (at >= text.length() || text.charAt(at) != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<double> subRipSecondsFromString(const icu::UnicodeString& stamp) {
  int32_t at = 0;
  auto hours = digitsAt(stamp, at, 2);
  if (!hours || !expect(stamp, at, ':')) return std::nullopt;
  auto minutes = digitsAt(stamp, at, 2);
  if (!minutes || !expect(stamp, at, ':')) return std::nullopt;
  auto seconds = digitsAt(stamp, at, 2);
  if (!seconds || !expect(stamp, at, ',')) return std::nullopt;
  long long fraction = 0;
  int fractionDigits = 0;
  while (at < stamp.length()) {
    auto digit = digitsAt(stamp, at, 1);
    if (!digit || fractionDigits == 3) return std::nullopt;
    fraction = fraction * 10 + *digit;
    ++fractionDigits;
  }
  if (fractionDigits == 0) return std::nullopt;
  static constexpr double kScale[] = {1, 10, 100, 1000};
  double whole = static_cast<double>(*hours * 3600 + *minutes * 60 + *seconds);
  return whole + static_cast<double>(fraction) / kScale[fractionDigits];
}

void appendSubRipTime(std::u16string& out, double seconds) {
  // Past about 31,000 years the count would overflow; no subtitle gets there.
  constexpr double kLargest = 1e15;
  double milliseconds = std::isfinite(seconds) ? std::clamp(seconds * 1000.0, 0.0, kLargest) : 0.0;
  long long ms = std::llround(milliseconds);
  // Formatted by hand: this runs twice per cue and printf dominated it.
  char16_t buffer[32];
  char16_t* end = buffer + 32;
  char16_t* p = end;
  auto put = [&](long long value, int width) {
    for (int n = 0; n < width || value > 0; ++n, value /= 10) *--p = static_cast<char16_t>(u'0' + value % 10);
  };
  put(ms % 1000, 3);
  *--p = u',';
  put(ms / 1000 % 60, 2);
  *--p = u':';
  put(ms / 60000 % 60, 2);
  *--p = u':';
  put(ms / 3600000, 2);
  out.append(p, static_cast<size_t>(end - p));
}

}  // namespace subconv
