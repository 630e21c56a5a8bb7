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
  Plain,  // no tag at all; a "<" or "&" the text spells is that character
  Basic,  // <i>, <b> and <u>, each closed, and the text's own "&", "<" and
          // ">" escaped ("&amp;", "&lt;", "&gt;"), so that no character of
          // the text reads as a tag
};

// The text of `raw` (a cue's text as webVttRawCueText() gives it, "\n"
// between lines).
std::u16string webVttCueText(std::u16string_view raw, CueStyling styling);

// A Basic text without its tags, its escapes kept.
std::u16string webVttWithoutStyleTags(std::u16string_view basic);

// A Basic text with its escapes undone: SubRip text, whose tags are those
// it kept.
std::u16string webVttUnescaped(std::u16string_view basic);

}  // namespace subconv
