#include "converter/sami/SamiTime.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace subconv {

double samiSecondsFromDigits(std::u16string_view digits) {
  // ASCII digits, as files write them, need no cap while they are summed: up
  // to 18 of them fit, and a sum past the latest time stays past it.
  if (digits.size() <= 18) {
    long long sum = 0;
    size_t i = 0;
    for (; i < digits.size() && digits[i] < 0x80; ++i) sum = sum * 10 + (digits[i] - u'0');
    if (i == digits.size()) return static_cast<double>(std::min(sum, kLatestSamiMilliseconds)) / 1000.0;
  }
  long long value = 0;
  for (size_t i = 0; i < digits.size() && value <= kLatestSamiMilliseconds;) {
    if (digits[i] < 0x80) {  // nearly every digit: no decoding, no property lookup
      value = value * 10 + (digits[i++] - u'0');
      continue;
    }
    UChar32 c;
    U16_NEXT(digits.data(), i, digits.size(), c);
    value = value * 10 + u_charDigitValue(c);
  }
  return static_cast<double>(std::min(value, kLatestSamiMilliseconds)) / 1000.0;
}

bool isPastLatestSamiTime(std::u16string_view digits) {
  // Eight digits or fewer never reach 100 hours: every film's sync times.
  if (digits.size() <= 8) return false;
  long long value = 0;
  for (size_t i = 0; i < digits.size();) {
    UChar32 c;
    U16_NEXT(digits.data(), i, digits.size(), c);
    value = value * 10 + u_charDigitValue(c);
    if (value > kLatestSamiMilliseconds) return true;
  }
  return false;
}

long long samiMilliseconds(double seconds) {
  double milliseconds = std::nearbyint(seconds * 1000.0);
  if (!(milliseconds > 0)) return 0;  // NaN included
  if (milliseconds >= static_cast<double>(kLatestSamiMilliseconds)) return kLatestSamiMilliseconds;
  return static_cast<long long>(milliseconds);
}

namespace {

// Writes `number` in decimal just before `end`, two digits a division; gives
// where it starts.
template <typename Number>
char16_t* writeDecimal(Number number, char16_t* end) {
  char16_t* p = end;
  for (; number >= 100; number /= 100) {
    const auto pair = static_cast<unsigned>(number % 100);
    *--p = static_cast<char16_t>(u'0' + pair % 10);
    *--p = static_cast<char16_t>(u'0' + pair / 10);
  }
  if (number >= 10) {
    *--p = static_cast<char16_t>(u'0' + number % 10);
    number /= 10;
  }
  *--p = static_cast<char16_t>(u'0' + number);
  return p;
}

}  // namespace

void appendDecimal(std::u16string& out, long long milliseconds) {
  // A film writes one number per sync point; those fit 32 bits, whose
  // division is the cheaper.
  char16_t buffer[24];
  char16_t* end = buffer + 24;
  char16_t* p = milliseconds <= UINT32_MAX ? writeDecimal(static_cast<std::uint32_t>(milliseconds), end)
                                           : writeDecimal(milliseconds, end);
  out.append(p, static_cast<size_t>(end - p));
}

}  // namespace subconv
