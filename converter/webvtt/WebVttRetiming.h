#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing a WebVTT document in its own format.

#include "converter/ConversionWarning.h"
#include "converter/TimeMap.h"

#include <functional>
#include <string_view>
#include <vector>

namespace subconv {

// `document` handed to `put` a part at a time, in order, with the start and
// end stamp of every cue the reader takes mapped by `map`: a stamp
// written without hours keeps that form while the time stays below an
// hour. A cue moved wholly before 0 is left out, its block and the blank
// lines after it; one moved partly before 0 starts at 0, each counted into
// `warnings` by its place among the cues. Every other unit stays: header,
// identifiers, settings, text, comments, style sheets, line ends.
void retimeWebVttDocument(std::u16string_view document, const TimeMap& map,
                          const std::function<void(std::u16string_view)>& put,
                          std::vector<ConversionWarning>* warnings = nullptr);

}  // namespace subconv
