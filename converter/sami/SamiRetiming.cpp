#include "converter/sami/SamiRetiming.h"

#include "converter/Subtitle.h"
#include "converter/sami/SamiComments.h"
#include "converter/sami/SamiTime.h"
#include "converter/text/LinearScans.h"

#include <cmath>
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

std::optional<std::u16string> retimedSAMIDocument(std::u16string_view document, double offset) {
  std::u16string out;
  out.reserve(document.size() + 64);
  if (!retimeSAMIDocument(document, offset, [&](std::u16string_view part) { out.append(part); })) return std::nullopt;
  return out;
}

bool retimeSAMIDocument(std::u16string_view document, double offset,
                        const std::function<void(std::u16string_view)>& put) {
  // The reader's pieces: with comments, those of its comment-free copy of
  // the document's head, which a map takes back to the document's positions,
  // then pieces of the document itself.
  std::u16string head;
  std::vector<Kept> kept;
  SamiPieces pieces(document, head);
  const bool commented = pieces.commented();
  if (!pieces.found()) {
    put(document);
    return true;
  }
  if (commented) {
    // The comments go as the reader's removal takes them, up to the end of
    // the last one; what the head holds after that is the document's from
    // there on.
    const size_t reach = endOfLastCommentClose(document);
    size_t length = 0;
    size_t position = 0;
    for (size_t open = document.find(u"<!--"); open != npos && open < reach; open = document.find(u"<!--", open)) {
      size_t close = document.find(u"-->", open + 4);
      if (close == npos) break;
      kept.push_back({length, position});
      length += open - position;
      position = close + 3;
      open = position;
    }
    kept.push_back({length, position});
    kept.push_back({length + (reach - position), reach});
  }
  auto documentPosition = [&](size_t at) {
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

  std::u16string digits;
  size_t copied = 0;  // the document is put out up to here
  for (std::u16string_view piece; pieces.next(piece);) {
    std::optional<SyncPoint> point = firstSyncPoint(piece);
    // A sync point the reader leaves out, too late to read, stays as it is.
    if (!point || isPastLatestSamiTime(point->digits)) continue;
    size_t from;
    size_t to;
    if (isPartOf(point->digits, document)) {
      from = static_cast<size_t>(point->digits.data() - document.data());
      to = from + point->digits.size();
    } else {
      const size_t first = static_cast<size_t>(point->digits.data() - head.data());
      from = documentPosition(first);
      to = documentPosition(first + point->digits.size() - 1) + 1;
    }
    put(document.substr(copied, from - copied));
    digits.clear();
    const double moved = samiSecondsFromDigits(point->digits) + offset;
    if (offset > 0 && std::nearbyint(moved * 1000.0) > static_cast<double>(kLatestSamiMilliseconds)) return false;
    appendDecimal(digits, samiMilliseconds(moved));
    put(digits);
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
      put(document.substr(open, close - open));
      i = close;
    }
    copied = to;
  }
  put(document.substr(copied));
  return true;
}

}  // namespace subconv
