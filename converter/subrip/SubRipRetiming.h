#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing a SubRip document in its own format.

#include "converter/ConversionWarning.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// `document` with the start and end stamp of every cue the reader takes
// moved by `offset` seconds, each in the two-digit form with the decimal
// separator it had. A cue moved wholly before 0 is left out, block and
// number line; one moved partly before 0 starts at 0. Every other unit
// stays: numbering, text, line ends, blocks the reader skips. Nothing when
// a moved time lies past 99:59:59,999; a document without any cue comes
// back as it was.
std::optional<std::u16string> retimedSubRipDocument(std::u16string_view document, double offset);
// The same document handed to `put` a part at a time, in order, so that it
// is never held whole; false when a moved time lies out of range, and then
// what was put is only a beginning. The cues left out or started at 0 are
// counted into `warnings`, numbered as the reader numbers them.
bool retimeSubRipDocument(std::u16string_view document, double offset,
                          const std::function<void(std::u16string_view)>& put,
                          std::vector<ConversionWarning>* warnings = nullptr);

}  // namespace subconv
