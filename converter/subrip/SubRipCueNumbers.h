#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip cues found by the number written above their time line, as people
// name them ("line 12 should show at 1:02"), which is not always their
// place: numbering in files edited by hand skips and repeats.

#include "converter/SaveResult.h"
#include "converter/TimeMap.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace subconv {

class SubtitleConverter;

// The start in seconds of the first cue the reader takes whose number line
// reads `number`, or nothing when no such cue is in `document`.
std::optional<double> subRipCueStart(std::u16string_view document, std::size_t number);

// Solves `points` (some naming cues by number) against the cues `job` read
// and gives the job the map; a failed result when a number is not in its
// input or the map is unusable, and then the job's map is left alone.
// Points without a cue number are used as they are.
std::optional<SaveResult> setSyncPointsOf(SubtitleConverter& job, std::vector<TimingPoint> points);

}  // namespace subconv
