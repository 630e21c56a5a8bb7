#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Frame-rate changes and synchronisation points as people write them: the
// one reader behind the tool's --frame-rate and --sync and the window's
// Adjust Timing dialog, so that both take the same forms.

#include "converter/OffsetText.h"
#include "converter/TimeMap.h"

#include <optional>
#include <string_view>

namespace subconv {

// Frames per second: a name in any case (film 24, ntsc-film 24000/1001,
// pal 25, ntsc 30000/1001), a fraction of whole numbers ("24000/1001") or a
// decimal ("25", "23.976"). The decimals 23.976 and 29.97 stand for
// 24000/1001 and 30000/1001, as editors take them. Nothing for anything
// else, zero included.
std::optional<double> readFrameRate(std::string_view text);

enum class FrameRateProblem {
  None,
  NotRates,         // not "FROM:TO" with two frame rates
  ScaleOutOfRange,  // FROM/TO beyond kSmallestTimeScale to kLargestTimeScale
};

struct FrameRateChange {
  TimeMap map;  // scale FROM/TO, no shift
  FrameRateProblem problem = FrameRateProblem::None;
};

// "FROM:TO" (white space around either rate allowed): a subtitle timed for
// a FROM release shown with a TO release.
FrameRateChange readFrameRateChange(std::string_view text);

// "OLD=NEW": OLD a time in the offset forms (readOffsetText with `notation`)
// or "#N", the SubRip cue numbered N; NEW a time. Neither time may be
// negative or lie past 99:59:59.999. Nothing for anything else.
std::optional<TimingPoint> readSyncPoint(std::string_view text, const OffsetNotation& notation = {});

}  // namespace subconv
