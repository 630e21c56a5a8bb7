#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The plain lines of a SAMI cue's markup, untrimmed: line-break and
// paragraph tags become line breaks, other tags go, references are decoded
// and white space is folded around the line breaks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// The rendering as a chain of whole-text passes, each the linear form of one
// pattern replacement: the definition of the plain lines.
void plainLinesByPasses(std::u16string_view markup, std::u16string& out);

// The same lines into `out` (replaced), in one pass over the markup when
// every "<" is closed by a ">" before the next "<" and names a tag by an
// ASCII word character; the passes take anything else. The later passes run
// only on text they can change.
void plainLines(std::u16string_view markup, std::u16string& out);

// Where a cue too large to render whole is cut into stretches of about
// `stretchUnits`, each rendered with plainLines() on its own: only behind
// the markup's last ">", where no tag can begin or end, between two
// characters that stay themselves and that no reference, line end or white
// space joins; a run of spaces there ends a stretch as one space. The lines
// of the stretches make exactly plainLines(markup). Every stretch but the
// first starts with a character that shows, so the lines of the whole are
// trimmed in the first stretch and the last alone.
struct PlainLinesStretch {
  std::size_t start;
  std::size_t end;
};
std::vector<PlainLinesStretch> plainLinesStretches(std::u16string_view markup, std::size_t stretchUnits);

}  // namespace subconv
