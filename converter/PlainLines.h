#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The plain lines of a SAMI cue's markup, untrimmed: line-break and
// paragraph tags become line breaks, other tags go, references are decoded
// and white space is folded around the line breaks.

#include <cstddef>
#include <functional>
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

// The same lines handed to `put` a piece at a time, for a cue too large to
// render whole: each piece is the lines of one stretch of the markup,
// rendered into `buffer`. Stretches of about `stretchUnits` are cut only
// behind the markup's last ">", where no tag can begin or end, between two
// characters that no reference, line end or white space joins; a run of
// spaces there ends a stretch as one space. The pieces make exactly
// plainLines(markup). `put` returns false to stop.
void forEachPlainLinesPiece(std::u16string_view markup, std::size_t stretchUnits, std::u16string& buffer,
                            const std::function<bool(std::u16string_view)>& put);

}  // namespace subconv
