// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/TimeMap.h"

namespace subconv {

SyncSolution solveSyncPoints(const std::vector<TimingPoint>& points) {
  SyncSolution solution;
  if (points.size() == 1) {
    solution.map = TimeMap(points[0].newSeconds - points[0].oldSeconds);
    return solution;
  }
  if (points.size() != 2) {
    solution.problem = SyncProblem::NoPoints;
    return solution;
  }
  const TimingPoint& first = points[0];
  const TimingPoint& second = points[1];
  if (first.oldSeconds == second.oldSeconds) {
    solution.problem = SyncProblem::SameOldTimes;
    return solution;
  }
  const double scale = (second.newSeconds - first.newSeconds) / (second.oldSeconds - first.oldSeconds);
  solution.scale = scale;
  if (!(scale > 0)) {
    solution.problem = SyncProblem::ScaleNotAbove0;
    return solution;
  }
  if (scale < kSmallestTimeScale || scale > kLargestTimeScale) {
    solution.problem = SyncProblem::ScaleOutOfRange;
    return solution;
  }
  solution.map = TimeMap(scale, first.newSeconds - scale * first.oldSeconds);
  return solution;
}

}  // namespace subconv
