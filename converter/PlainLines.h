#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The plain lines of a SAMI cue's markup, untrimmed: line-break and
// paragraph tags become line breaks, other tags go, references are decoded
// and white space is folded around the line breaks.

#include <string>
#include <string_view>

namespace subconv {

// The rendering as a chain of whole-text passes, each the linear form of one
// pattern replacement: the definition of the plain lines.
void plainLinesByPasses(std::u16string_view markup, std::u16string& out);

// The same lines into `out` (replaced), in one pass over the markup when
// every "<" is closed by a ">" before the next "<" and names a tag by an
// ASCII word character; the passes take anything else. The later passes run
// only on text they can change.
void plainLines(std::u16string_view markup, std::u16string& out);

}  // namespace subconv
