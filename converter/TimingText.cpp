// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/TimingText.h"

#include "converter/subrip/SubRipTime.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace subconv {
namespace {

std::string_view trimmed(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with at most one full stop, not at both ends at once.
std::optional<double> decimal(std::string_view text) {
  const std::size_t stop = text.find('.');
  const std::string_view whole = text.substr(0, stop);
  const std::string_view fraction = stop == std::string_view::npos ? std::string_view() : text.substr(stop + 1);
  if ((whole.empty() || !allDigits(whole)) && !(whole.empty() && allDigits(fraction))) return std::nullopt;
  if (!fraction.empty() && !allDigits(fraction)) return std::nullopt;
  std::string number = whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty()) number += "." + std::string(fraction);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return value;
}

constexpr double kFilm = 24;
constexpr double kNtscFilm = 24000.0 / 1001.0;
constexpr double kPal = 25;
constexpr double kNtsc = 30000.0 / 1001.0;

}  // namespace

std::optional<double> readFrameRate(std::string_view text) {
  const std::string lower = lowercase(trimmed(text));
  struct Named {
    std::string_view name;
    double rate;
  };
  // The decimals editors print for the NTSC rates are those rates, not
  // rates of their own: 23.976 fps is a rounding of 24000/1001.
  constexpr std::array<Named, 6> named{{{"film", kFilm},
                                        {"ntsc-film", kNtscFilm},
                                        {"pal", kPal},
                                        {"ntsc", kNtsc},
                                        {"23.976", kNtscFilm},
                                        {"29.97", kNtsc}}};
  for (const Named& entry : named)
    if (lower == entry.name) return entry.rate;
  std::optional<double> rate;
  if (const std::size_t slash = lower.find('/'); slash != std::string::npos) {
    const std::string_view numerator = std::string_view(lower).substr(0, slash);
    const std::string_view denominator = std::string_view(lower).substr(slash + 1);
    if (!allDigits(numerator) || !allDigits(denominator)) return std::nullopt;
    const std::optional<double> top = decimal(numerator);
    const std::optional<double> bottom = decimal(denominator);
    if (!top || !bottom || *bottom == 0) return std::nullopt;
    rate = *top / *bottom;
  } else {
    rate = decimal(lower);
  }
  if (!rate || !(*rate > 0) || !std::isfinite(*rate)) return std::nullopt;
  return rate;
}

FrameRateChange readFrameRateChange(std::string_view text) {
  FrameRateChange change;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
    change.problem = FrameRateProblem::NotRates;
    return change;
  }
  const std::optional<double> from = readFrameRate(text.substr(0, colon));
  const std::optional<double> to = readFrameRate(text.substr(colon + 1));
  if (!from || !to) {
    change.problem = FrameRateProblem::NotRates;
    return change;
  }
  const double scale = *from / *to;
  if (!(scale >= kSmallestTimeScale && scale <= kLargestTimeScale)) {
    change.problem = FrameRateProblem::ScaleOutOfRange;
    return change;
  }
  change.map = TimeMap(scale, 0);
  return change;
}

std::optional<TimingPoint> readSyncPoint(std::string_view text, const OffsetNotation& notation) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  auto time = [&](std::string_view part) -> std::optional<double> {
    // An empty field is 0 to the window's offset field, but a point
    // without a time is a slip.
    if (trimmed(part).empty()) return std::nullopt;
    const std::optional<double> seconds = readOffsetText(part, notation);
    if (!seconds || *seconds < 0 || *seconds > kLargestSubRipSeconds) return std::nullopt;
    return seconds;
  };
  TimingPoint point;
  const std::string_view old = trimmed(text.substr(0, equals));
  if (!old.empty() && old.front() == '#') {
    const std::string_view digits = old.substr(1);
    if (!allDigits(digits) || digits.size() > 18) return std::nullopt;
    std::size_t number = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), number);
    point.oldCue = number;
  } else {
    const std::optional<double> seconds = time(text.substr(0, equals));
    if (!seconds) return std::nullopt;
    point.oldSeconds = *seconds;
  }
  const std::optional<double> seconds = time(text.substr(equals + 1));
  if (!seconds) return std::nullopt;
  point.newSeconds = *seconds;
  return point;
}

}  // namespace subconv
