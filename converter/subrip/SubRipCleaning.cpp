// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/subrip/SubRipCleaning.h"

#include "converter/text/LinearScans.h"

namespace subconv {

namespace {

// One pass for the chain of replacements "\r" -> "\n", "[\u3000 ]+" -> " ",
// "\n\s+" -> "\n", "\s+\n" -> "\n": white space never ends a run of any of
// them, so each maximal run of white space is settled on its own. A run
// holding a line end becomes that line end alone; any other keeps its units,
// each stretch of spaces and ideographic spaces in it made one space. `put`
// takes each unit of the result in order; gives the line ends read.
template <typename Put>
size_t clean(std::u16string_view text, Put&& put) {
  auto wide = [](char16_t c) { return c == u' ' || c == 0x3000; };
  size_t lineEnds = 0;
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if ((c > u' ' && c < 0x80) || !isPatternSpace(c)) {
      put(c);
      ++i;
      continue;
    }
    // The run, read once: most are spaces alone.
    size_t end = i;
    size_t runLineEnds = 0;
    bool onlyWide = true;
    for (; end < text.size(); ++end) {
      const char16_t d = text[end];
      if (d == u' ') continue;
      if (!isPatternSpace(d)) break;
      if (d == u'\n' || d == u'\r') {
        ++runLineEnds;
      } else if (d != 0x3000) {
        onlyWide = false;
      }
    }
    lineEnds += runLineEnds;
    if (runLineEnds > 0 || onlyWide) {
      put(runLineEnds > 0 ? u'\n' : u' ');
      i = end;
      continue;
    }
    while (i < end) {
      if (!wide(text[i])) {
        put(text[i++]);
        continue;
      }
      put(u' ');
      while (i < end && wide(text[i])) ++i;
    }
  }
  return lineEnds;
}

}  // namespace

std::size_t cleanedCueTextLength(std::u16string_view text) {
  size_t length = 0;
  clean(text, [&](char16_t) { ++length; });
  return length;
}

CleanedText cleanCueText(std::u16string_view text, char16_t* out) {
  CleanedText cleaned;
  cleaned.lineEndsRead = clean(text, [&](char16_t c) { out[cleaned.length++] = c; });
  return cleaned;
}

}  // namespace subconv
