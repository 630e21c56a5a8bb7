// SPDX-License-Identifier: GPL-3.0-or-later
// The plain text of a cue too large to render whole.

#include "converter/PlainLines.h"
#include "converter/Subtitle.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {

namespace {

constexpr size_t kStretchUnits = size_t{1} << 14;

}  // namespace

// Measured first, trimmed, then compared with the end of the markup where
// most cues' plain text is, and copied out only when it is not there.
void Subtitle::findLargePlain() const {
  const std::u16string_view markup = textView();
  std::u16string buffer;
  size_t total = 0;
  size_t leading = 0;   // white space before the first visible piece
  size_t trailing = 0;  // and after the last
  bool visible = false;
  forEachPlainLinesPiece(markup, kStretchUnits, buffer, [&](std::u16string_view piece) {
    const std::u16string_view shown = vq::trimmedView(piece);
    if (shown.empty()) {
      if (!visible) leading += piece.size();
      trailing += piece.size();
    } else {
      if (!visible) leading += static_cast<size_t>(shown.data() - piece.data());
      visible = true;
      trailing = static_cast<size_t>(piece.data() + piece.size() - (shown.data() + shown.size()));
    }
    total += piece.size();
    return true;
  });
  plainKnown_ = true;
  plainLength_ = visible ? static_cast<std::uint32_t>(total - leading - trailing) : 0;
  if (plainLength_ == 0) return;
  // Hands `take` the plain text's units in order.
  auto eachPlainPart = [&](const std::function<bool(std::u16string_view)>& take) {
    size_t skip = leading;
    size_t left = plainLength_;
    forEachPlainLinesPiece(markup, kStretchUnits, buffer, [&](std::u16string_view piece) {
      const size_t skipped = std::min(skip, piece.size());
      skip -= skipped;
      piece = piece.substr(skipped, left);
      left -= piece.size();
      return (piece.empty() || take(piece)) && left > 0;
    });
  };
  const std::u16string_view trimmedMarkup = vq::trimmedView(markup);
  if (plainLength_ <= trimmedMarkup.size()) {
    const char16_t* candidate = trimmedMarkup.data() + (trimmedMarkup.size() - plainLength_);
    size_t at = 0;
    bool same = true;
    eachPlainPart([&](std::u16string_view part) {
      same = part == std::u16string_view(candidate + at, part.size());
      at += part.size();
      return same;
    });
    if (same) {
      plain_ = candidate;
      return;
    }
  }
  auto* copy = new char16_t[plainLength_];
  size_t at = 0;
  eachPlainPart([&](std::u16string_view part) {
    std::char_traits<char16_t>::copy(copy + at, part.data(), part.size());
    at += part.size();
    return true;
  });
  plain_ = copy;
  ownsPlain_ = true;
}

}  // namespace subconv
