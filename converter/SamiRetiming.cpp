#include "converter/SamiRetiming.h"

#include "converter/LinearScans.h"
#include "converter/SamiTime.h"

#include <vector>

namespace subconv {
namespace {

constexpr size_t npos = std::u16string_view::npos;

// A stretch of the document the reader keeps once comments are gone: its
// start in the comment-free text and in the document.
struct Kept {
  size_t text;
  size_t document;
};

}  // namespace

std::u16string retimedSAMIDocument(std::u16string_view document, double offset) {
  // The reader's view of the document: comments removed exactly as it removes
  // them, with a map back to the document's positions.
  std::u16string text;
  std::vector<Kept> kept;
  std::u16string_view readable = document;
  if (document.find(u"<!--") != npos) {
    text.reserve(document.size());
    size_t position = 0;
    for (size_t open = document.find(u"<!--"); open != npos; open = document.find(u"<!--", open)) {
      size_t close = document.find(u"-->", open + 4);
      if (close == npos) break;
      kept.push_back({text.size(), position});
      text.append(document.substr(position, open - position));
      position = close + 3;
      open = position;
    }
    kept.push_back({text.size(), position});
    text.append(document.substr(position));
    readable = text;
  }
  auto documentPosition = [&](size_t at) {
    if (kept.empty()) return at;
    // The last stretch starting at or before `at`; empty stretches give way to
    // the next one, so that a position never lands inside a comment.
    size_t low = 0;
    size_t high = kept.size();
    while (high - low > 1) {
      size_t middle = (low + high) / 2;
      (kept[middle].text <= at ? low : high) = middle;
    }
    return kept[low].document + (at - kept[low].text);
  };

  std::u16string out;
  out.reserve(document.size() + 64);
  size_t copied = 0;  // the document is copied up to here
  auto pieces = splitAtSyncTags(readable);
  if (!pieces) return std::u16string(document);
  for (std::u16string_view piece : *pieces) {
    std::optional<SyncPoint> point = firstSyncPoint(piece);
    if (!point) continue;
    const size_t first = static_cast<size_t>(point->digits.data() - readable.data());
    const size_t last = first + point->digits.size() - 1;
    const size_t from = documentPosition(first);
    const size_t to = documentPosition(last) + 1;
    out.append(document.substr(copied, from - copied));
    appendDecimal(out, samiMilliseconds(samiSecondsFromDigits(point->digits) + offset));
    // Digits the reader joined across a comment: the comment stays, behind
    // the new time. Only the digits' own stretch is searched, so that a
    // film without such comments costs one pass, not one per sync point.
    const std::u16string_view stretch = document.substr(0, to);
    for (size_t i = from; i < to;) {
      size_t open = stretch.find(u"<!--", i);
      if (open == npos) break;
      size_t close = stretch.find(u"-->", open + 4);
      if (close == npos) break;
      close += 3;
      out.append(document.substr(open, close - open));
      i = close;
    }
    copied = to;
  }
  out.append(document.substr(copied));
  return out;
}

}  // namespace subconv
