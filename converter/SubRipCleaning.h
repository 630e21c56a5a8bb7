#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A SubRip cue's text as the reader keeps it: line ends made "\n", each run
// of spaces and ideographic spaces one space, white space beside a line end
// gone, then trimmed. The reader cleans a document it owns in place, so a
// cue of megabytes is never copied.

#include <cstddef>
#include <string_view>

namespace subconv {

// Whether cleaning would change nothing but the ends: no "\r", no run of
// spaces or ideographic space, no white space beside a "\n". Most cues are
// like that, and are then taken as they are.
bool isCleanCueText(std::u16string_view text);

// Cleans the `length` units at `units` where they are, each written at or
// before the place it was read from, and gives the cleaned length; the
// result is not yet trimmed.
std::size_t cleanCueTextInPlace(char16_t* units, std::size_t length);

}  // namespace subconv
