// SPDX-License-Identifier: GPL-3.0-or-later
// The plain text of a cue too large to render whole.

#include "converter/Subtitle.h"
#include "converter/text/PlainLines.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {

namespace {

constexpr size_t kStretchUnits = size_t{1} << 14;

}  // namespace

// Rendered a stretch at a time from the end, each compared as it comes with
// the end of the markup, where most cues' plain text is; copied out, at its
// size, only when it is not there.
void Subtitle::findLargePlain() const {
  const std::u16string_view markup = textView();
  const std::vector<PlainLinesStretch> stretches = plainLinesStretches(markup, kStretchUnits);
  const size_t last = stretches.size() - 1;
  std::u16string buffer;
  // The lines of a stretch, trimmed where the whole is: every stretch but
  // the first starts with a character that shows, so the white space the
  // whole starts with is in the first, and the white space it ends with in
  // the last. A blank first stretch is all trimmed.
  auto linesOf = [&](size_t i) {
    plainLines(markup.substr(stretches[i].start, stretches[i].end - stretches[i].start), buffer);
    const std::u16string_view lines = buffer;
    const std::u16string_view shown = vq::trimmedView(lines);
    if (shown.empty()) return i == 0 || i == last ? std::u16string_view() : lines;
    const size_t start = i == 0 ? static_cast<size_t>(shown.data() - lines.data()) : 0;
    const size_t end = i == last ? static_cast<size_t>(shown.data() + shown.size() - lines.data()) : lines.size();
    return lines.substr(start, end - start);
  };
  const std::u16string_view trimmedMarkup = vq::trimmedView(markup);
  size_t from = trimmedMarkup.size();  // where the lines compared so far begin in the markup
  size_t length = 0;
  bool same = true;
  for (size_t i = stretches.size(); i-- > 0;) {
    const std::u16string_view lines = linesOf(i);
    length += lines.size();
    same = same && lines.size() <= from && trimmedMarkup.substr(from - lines.size(), lines.size()) == lines;
    if (same) from -= lines.size();
  }
  plainKnown_ = true;
  plainLength_ = static_cast<std::uint32_t>(length);
  if (length == 0) return;
  if (same) {
    plain_ = trimmedMarkup.data() + from;
    return;
  }
  auto* copy = new char16_t[length];
  size_t at = 0;
  for (size_t i = 0; i < stretches.size(); ++i) {
    const std::u16string_view lines = linesOf(i);
    std::char_traits<char16_t>::copy(copy + at, lines.data(), lines.size());
    at += lines.size();
  }
  plain_ = copy;
  ownsPlain_ = true;
}

}  // namespace subconv
