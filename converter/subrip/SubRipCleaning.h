#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A SubRip cue's text as the reader keeps it: line ends made "\n", each run
// of spaces and ideographic spaces one space, white space beside a line end
// gone, then trimmed. The reader cleans a document it owns in place, so a
// cue of megabytes is never copied.

#include "converter/text/LinearScans.h"

#include <cstddef>
#include <string_view>

namespace subconv {

// Whether cleaning would change nothing but the ends: no "\r", no run of
// spaces or ideographic space, no white space beside a "\n". Most cues are
// like that, and are then taken as they are. Inline: the reader asks it of
// every cue.
inline bool isCleanCueText(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c > u' ' && c != 0x3000) continue;  // nearly every character
    if (c == u'\r' || c == 0x3000) return false;
    if (c == u' ' && i + 1 < text.size() && text[i + 1] == u' ') return false;
    if (c == u'\n' && ((i > 0 && isPatternSpace(text[i - 1])) || (i + 1 < text.size() && isPatternSpace(text[i + 1]))))
      return false;
  }
  return true;
}

// The cleaned text, not yet trimmed, written to `out` (which may be the
// text's own units: each is written at or before the place it was read
// from); gives its length, and the line ends it read.
struct CleanedText {
  std::size_t length = 0;
  std::size_t lineEndsRead = 0;  // "\n" and "\r" of the text
};
CleanedText cleanCueText(std::u16string_view text, char16_t* out);
// That length alone, so that a copy is made at its size.
std::size_t cleanedCueTextLength(std::u16string_view text);

}  // namespace subconv
