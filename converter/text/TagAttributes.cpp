// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/text/TagAttributes.h"

#include "converter/text/LinearScans.h"
#include "kit/AsciiCase.h"

namespace subconv {
namespace {

bool namedAt(std::u16string_view tag, size_t at, std::u16string_view lowerName) {
  if (at + lowerName.size() > tag.size()) return false;
  for (size_t i = 0; i < lowerName.size(); ++i)
    if (vq::asciiLowercase(tag[at + i]) != lowerName[i]) return false;
  return true;
}

}  // namespace

std::u16string_view tagAttribute(std::u16string_view tag, std::u16string_view lowerName, bool slashEndsUnquoted) {
  for (size_t at = 1; at + lowerName.size() <= tag.size(); ++at) {
    if (!isPatternSpace(tag[at - 1]) || !namedAt(tag, at, lowerName)) continue;
    size_t value = at + lowerName.size();
    while (value < tag.size() && isPatternSpace(tag[value])) ++value;
    if (value >= tag.size() || tag[value] != u'=') continue;
    ++value;
    while (value < tag.size() && isPatternSpace(tag[value])) ++value;
    const char16_t quote = value < tag.size() && (tag[value] == u'"' || tag[value] == u'\'') ? tag[value] : 0;
    if (quote) ++value;
    size_t end = value;
    while (end < tag.size() && tag[end] != u'>' && tag[end] != quote && !isPatternSpace(tag[end]) &&
           !(slashEndsUnquoted && quote == 0 && tag[end] == u'/'))
      ++end;
    return tag.substr(value, end - value);
  }
  return {};
}

}  // namespace subconv
