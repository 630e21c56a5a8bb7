// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/SubRipCleaning.h"

#include "converter/LinearScans.h"

namespace subconv {

// One pass for the chain of replacements "\r" -> "\n", "[\u3000 ]+" -> " ",
// "\n\s+" -> "\n", "\s+\n" -> "\n": white space never ends a run of any of
// them, so each maximal run of white space is settled on its own. A run
// holding a line end becomes that line end alone; any other keeps its units,
// each stretch of spaces and ideographic spaces in it made one space.
std::size_t cleanCueTextInPlace(char16_t* units, std::size_t length) {
  auto wide = [](char16_t c) { return c == u' ' || c == 0x3000; };
  size_t put = 0;
  for (size_t i = 0; i < length;) {
    if (!isPatternSpace(units[i])) {
      units[put++] = units[i++];
      continue;
    }
    size_t end = i;
    bool lineEnd = false;
    while (end < length && isPatternSpace(units[end])) {
      lineEnd = lineEnd || units[end] == u'\n' || units[end] == u'\r';
      ++end;
    }
    if (lineEnd) {
      units[put++] = u'\n';
      i = end;
      continue;
    }
    while (i < end) {
      if (!wide(units[i])) {
        units[put++] = units[i++];
        continue;
      }
      units[put++] = u' ';
      while (i < end && wide(units[i])) ++i;
    }
  }
  return put;
}

}  // namespace subconv
