#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Re-timing a SubRip document in its own format.

#include <optional>
#include <string>
#include <string_view>

namespace subconv {

// `document` with the start and end stamp of every cue the reader takes
// moved by `offset` seconds (a time below 0 becomes 0), each in the
// two-digit form with the decimal separator it had. Every other unit stays:
// numbering, text, line ends, blocks the reader skips. Nothing when a moved
// time lies past 99:59:59,999; a document without any cue comes back as it
// was.
std::optional<std::u16string> retimedSubRipDocument(std::u16string_view document, double offset);

}  // namespace subconv
