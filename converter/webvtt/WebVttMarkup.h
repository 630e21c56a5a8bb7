#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Cue text as WebVTT writes it: "&", "<" and ">" escaped, SubRip's style
// tags as WebVTT's, a colour as a class span whose style the document's
// STYLE block defines.

#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// Appends `text` escaped ("&amp;", "&lt;", "&gt;", so that no tag and no
// "-->" can be read in it). A blank line would end the cue, so a run of
// line ends is written as one, and none leads or trails.
void appendWebVttText(std::u16string& out, std::u16string_view text);

// Appends `text`, SubRip text with its style tags (<i>, <b>, <u> in any
// letter case, <font color=...>), as WebVTT markup: the first three as they
// are, a font with a colour we can read as "<c.colour-rrggbb>" (its colour
// added to `colours` when new there), when `colours` is given; a font is
// dropped otherwise. Every other "<" is text, and escaped as appendWebVttText
// escapes.
void appendWebVttStyledText(std::u16string& out, std::u16string_view text, std::vector<std::string>* colours);

// Appends `markup`, WebVTT cue markup already (a WebVTT cue's text), with
// no blank line in it and no line end at either edge.
void appendWebVttMarkup(std::u16string& out, std::u16string_view markup);

// The class a colour ("#rrggbb") is written with: "colour-rrggbb".
std::u16string webVttColourClass(std::string_view colour);

// The STYLE block that defines each colour class of `colours`, a rule a
// line, "\n" after each line and a blank line after the block; empty when
// there are none.
std::u16string webVttStyleBlock(const std::vector<std::string>& colours);

}  // namespace subconv
