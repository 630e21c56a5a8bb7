#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What an offset does to a cue at the start of the time line, alike for
// every writer and re-timing.

#include <algorithm>
#include <cmath>

namespace subconv {

enum class CueShift {
  Kept,          // nothing of it lies before 0:00
  StartsAtZero,  // partly before 0:00: shown from 0:00 on
  BeforeZero,    // wholly before 0:00 (at most ending there): left out
};

// `start` and `end`: the cue's times with the offset, in seconds; told in
// whole milliseconds, as they are written, so that a time a rounding error
// below 0 counts as 0. A cue ending before it starts lies where either
// time lies.
inline CueShift cueShift(double start, double end) {
  if (start >= 0 && end >= 0) return CueShift::Kept;  // nearly every cue: no rounding needed
  const double earliest = std::nearbyint(std::min(start, end) * 1000.0);
  const double latest = std::nearbyint(std::max(start, end) * 1000.0);
  if (!(earliest < 0)) return CueShift::Kept;
  return latest <= 0 ? CueShift::BeforeZero : CueShift::StartsAtZero;
}

}  // namespace subconv
