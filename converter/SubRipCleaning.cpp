// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/SubRipCleaning.h"

#include "converter/LinearScans.h"

namespace subconv {

namespace {

// One pass for the chain of replacements "\r" -> "\n", "[\u3000 ]+" -> " ",
// "\n\s+" -> "\n", "\s+\n" -> "\n": white space never ends a run of any of
// them, so each maximal run of white space is settled on its own. A run
// holding a line end becomes that line end alone; any other keeps its units,
// each stretch of spaces and ideographic spaces in it made one space. `put`
// takes each unit of the result in order.
template <typename Put>
void clean(std::u16string_view text, Put&& put) {
  auto wide = [](char16_t c) { return c == u' ' || c == 0x3000; };
  for (size_t i = 0; i < text.size();) {
    if (!isPatternSpace(text[i])) {
      put(text[i++]);
      continue;
    }
    size_t end = i;
    bool lineEnd = false;
    while (end < text.size() && isPatternSpace(text[end])) {
      lineEnd = lineEnd || text[end] == u'\n' || text[end] == u'\r';
      ++end;
    }
    if (lineEnd) {
      put(u'\n');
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
}

}  // namespace

std::size_t cleanedCueTextLength(std::u16string_view text) {
  size_t length = 0;
  clean(text, [&](char16_t) { ++length; });
  return length;
}

std::size_t cleanCueText(std::u16string_view text, char16_t* out) {
  size_t at = 0;
  clean(text, [&](char16_t c) { out[at++] = c; });
  return at;
}

}  // namespace subconv
