// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttTime.h"

#include "converter/subrip/SubRipTime.h"

namespace subconv {
namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The digits from `at` on, moved past: their value (as a double, so that
// any number of hour digits reads without overflow) and how many there were.
struct Digits {
  double value = 0;
  std::size_t count = 0;
};

Digits collectDigits(std::u16string_view text, std::size_t& at) {
  Digits digits;
  for (; at < text.size() && isDigit(text[at]); ++at, ++digits.count)
    digits.value = digits.value * 10 + (text[at] - u'0');
  return digits;
}

bool skip(std::u16string_view text, std::size_t& at, char16_t expected) {
  if (at >= text.size() || text[at] != expected) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<double> readWebVttTimestamp(std::u16string_view text, std::size_t& at) {
  if (at >= text.size() || !isDigit(text[at])) return std::nullopt;
  const Digits first = collectDigits(text, at);
  const bool hours = first.count != 2 || first.value > 59;
  if (!skip(text, at, u':')) return std::nullopt;
  const Digits second = collectDigits(text, at);
  if (second.count != 2) return std::nullopt;
  double hourValue = 0;
  double minuteValue = first.value;
  double secondValue = second.value;
  if (hours || (at < text.size() && text[at] == u':')) {
    if (!skip(text, at, u':')) return std::nullopt;
    const Digits third = collectDigits(text, at);
    if (third.count != 2) return std::nullopt;
    hourValue = first.value;
    minuteValue = second.value;
    secondValue = third.value;
  }
  if (!skip(text, at, u'.')) return std::nullopt;
  const Digits fraction = collectDigits(text, at);
  if (fraction.count != 3) return std::nullopt;
  if (minuteValue > 59 || secondValue > 59) return std::nullopt;
  return hourValue * 3600 + minuteValue * 60 + secondValue + fraction.value / 1000;
}

std::optional<double> webVttSecondsFromString(std::u16string_view stamp) {
  std::size_t at = 0;
  std::optional<double> seconds = readWebVttTimestamp(stamp, at);
  if (at != stamp.size()) return std::nullopt;
  return seconds;
}

void appendWebVttTime(std::u16string& out, double seconds) { appendSubRipTime(out, seconds, u'.'); }

}  // namespace subconv
