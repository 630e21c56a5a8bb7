#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A WebVTT cue's markup read as browsers tokenize it, into the text our
// other formats carry: tags go ("<v Speaker>", "<c.name>", "<lang ko>",
// "<ruby>", "<rt>", time stamps "<00:00:01.500>"), their text stays, and
// character references are decoded.

#include <string>
#include <string_view>

namespace subconv {

// What of the markup the text keeps.
enum class CueStyling {
  Plain,  // no tag at all
  Basic,  // <i>, <b> and <u>, as SubRip writes them, each closed
};

// The text of `raw` (a cue's text as webVttRawCueText() gives it, "\n"
// between lines). A "<" or "&" that the text itself spells stays in it as
// the character.
std::u16string webVttCueText(std::u16string_view raw, CueStyling styling);

}  // namespace subconv
