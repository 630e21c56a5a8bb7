#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// What a job does to every time it writes: t becomes scale * t + shift.
// An offset is the map with scale 1; a frame-rate change or a two-point
// synchronisation scales too. The writers round the mapped time to the
// millisecond they hold, and bound it as they bound an offset's.

#include <cstddef>
#include <optional>
#include <vector>

namespace subconv {

struct TimeMap {
  double scale = 1;
  double shift = 0;

  constexpr TimeMap() = default;
  // An offset of `offset` seconds: every caller that knew only offsets
  // passes its seconds as they were.
  constexpr TimeMap(double offset) : shift(offset) {}  // NOLINT(google-explicit-constructor)
  constexpr TimeMap(double scale_, double shift_) : scale(scale_), shift(shift_) {}

  // With scale 1 exactly `seconds + shift`: an offset's times stay those it
  // always gave, to the last bit.
  double apply(double seconds) const { return scale * seconds + shift; }
  bool isIdentity() const { return scale == 1 && shift == 0; }
  // Whether any time could come out later than it went in, so that a
  // writer must look at the latest time it holds.
  bool mayMoveLater() const { return scale > 1 || shift > 0; }
  // The map applied after `first`: first, then this.
  TimeMap after(const TimeMap& first) const { return {scale * first.scale, scale * first.shift + shift}; }

  friend bool operator==(const TimeMap&, const TimeMap&) = default;
};

// The scales a frame-rate change or a synchronisation may give: a subtitle
// made twice as fast or as slow is a mistake, not a drift.
constexpr double kSmallestTimeScale = 0.5;
constexpr double kLargestTimeScale = 2;

// A synchronisation point: the time a line has (oldSeconds, or the start of
// the SubRip cue numbered oldCue when that is set) and the time it should have.
struct TimingPoint {
  double oldSeconds = 0;
  std::optional<std::size_t> oldCue;
  double newSeconds = 0;
};

enum class SyncProblem {
  None,
  NoPoints,        // neither one point nor two
  SameOldTimes,    // two points at one time: no scale follows
  ScaleNotAbove0,  // the new times run backwards (or stand still)
  ScaleOutOfRange  // beyond kSmallestTimeScale to kLargestTimeScale
};

struct SyncSolution {
  TimeMap map;
  SyncProblem problem = SyncProblem::None;
  double scale = 1;  // the scale found, also when it is refused
};

// One point gives a shift (new - old); two give the line through both.
// Points with oldCue set must be resolved (oldSeconds filled) first.
SyncSolution solveSyncPoints(const std::vector<TimingPoint>& points);

}  // namespace subconv
