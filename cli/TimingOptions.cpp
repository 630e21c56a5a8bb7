// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/TimingOptions.h"

#include "cli/MessageCatalogue.h"
#include "cli/OptionValues.h"

#include <cstdio>

namespace subconv::cli {
namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string applyTimingArguments(const TimingArguments& arguments, ConversionSettings& settings) {
  settings.timeMap = TimeMap();
  settings.cueSyncPoints.clear();
  if (!arguments.syncPoints.empty()) {
    // The points give the whole map: a shift or a scale besides them would
    // move the lines off the times the user just named.
    if (arguments.offset || arguments.frameRate) return tr("--sync cannot go with --offset or --frame-rate");
    if (arguments.syncPoints.size() > 2)
      return tr("--sync takes one point (a shift) or two (the first and the last line)");
    std::vector<TimingPoint> points;
    for (const std::string& text : arguments.syncPoints) points.push_back(*parseSyncPoint(text));
    const bool namesCues = points[0].oldCue || (points.size() == 2 && points[1].oldCue);
    if (points.size() == 2 && points[0].oldCue == points[1].oldCue &&
        (points[0].oldCue || points[0].oldSeconds == points[1].oldSeconds))
      return tr("the two --sync points have the same old time, which gives no scale");
    if (namesCues) {
      // Each file's own cues give the old times: solved per file.
      settings.cueSyncPoints = points;
      return {};
    }
    const SyncSolution solution = solveSyncPoints(points);
    switch (solution.problem) {
      case SyncProblem::None:
        break;
      case SyncProblem::NoPoints:
      case SyncProblem::SameOldTimes:
        return tr("the two --sync points have the same old time, which gives no scale");
      case SyncProblem::ScaleNotAbove0:
        return trFormat("the --sync points give the scale {1}: the new times must run the way the old ones do",
                        {fixed(solution.scale, 6)});
      case SyncProblem::ScaleOutOfRange:
        return trFormat("the --sync points give the scale {1}, outside 0.5 to 2", {fixed(solution.scale, 6)});
    }
    settings.timeMap = solution.map;
    return {};
  }
  TimeMap map;
  if (arguments.frameRate) map = parseFrameRateChange(*arguments.frameRate)->map;
  if (arguments.offset) map = TimeMap(*arguments.offset).after(map);
  settings.timeMap = map;
  return {};
}

std::string timeMapLine(const TimeMap& map) {
  return trFormat("times x {1} + {2} s", {fixed(map.scale, 6), fixed(map.shift, 3)});
}

}  // namespace subconv::cli
