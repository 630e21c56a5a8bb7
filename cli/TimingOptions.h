#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's timing options (--offset, --frame-rate, --sync) made into the
// one time map of a batch.

#include "cli/BatchConversion.h"
#include "converter/TimeMap.h"

#include <optional>
#include <string>
#include <vector>

namespace subconv::cli {

struct TimingArguments {
  std::optional<double> offset;          // --offset, when given
  std::optional<std::string> frameRate;  // --frame-rate FROM:TO, when given
  std::vector<std::string> syncPoints;   // each --sync OLD=NEW, in order
};

// Sets settings.timeMap (and settings.cueSyncPoints for points naming a cue
// by number) from `arguments`, whose values each passed their option's
// check: the frame-rate change first, then the offset. Gives the usage
// error, translated and without "subconv: ", when they cannot go together
// or give no usable map; empty on success.
std::string applyTimingArguments(const TimingArguments& arguments, ConversionSettings& settings);

// "times x 0.959041 + 0.000 s": what a run does to every time.
std::string timeMapLine(const TimeMap& map);

}  // namespace subconv::cli
