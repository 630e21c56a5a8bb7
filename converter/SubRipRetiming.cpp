/*
 * Shifts the times of a SubRip document by an offset and copies everything between the stamps
 * through unchanged, unreadable blocks included. Pieces go to `put` in document order, and a
 * document without cues passes whole. The stamps are views into the document, so their addresses
 * tell where to splice.
 */
#include "converter/SubRipRetiming.h"

#include "converter/SubRipBlocks.h"
#include "converter/SubRipTime.h"

namespace subconv {
namespace {

// The stamp's own separator before the fraction; "," when it had none.
char16_t separatorOf(std::u16string_view stamp) {
  const size_t at = stamp.find_last_of(u",.");
  return at == std::u16string_view::npos ? u',' : stamp[at];
}

}  // namespace

std::optional<std::u16string> retimedSubRipDocument(std::u16string_view document, double offset) {
  std::u16string out;
  out.reserve(document.size() + document.size() / 32);
  if (!retimeSubRipDocument(document, offset, [&](std::u16string_view part) { out.append(part); })) return std::nullopt;
  return out;
}

bool retimeSubRipDocument(std::u16string_view document, double offset,
                          const std::function<void(std::u16string_view)>& put) {
  SubRipBlocks blocks(document);
  if (!blocks.isSubRip()) {
    put(document);
    return true;
  }
  std::u16string time;
  size_t position = 0;
  for (SubRipBlock block; blocks.next(block);) {
    if (!block.readable) continue;
    for (std::u16string_view stamp : {block.startStamp, block.endStamp}) {
      const double moved = subRipSecondsFromString(stamp).value_or(0) + offset;
      // Earlier parts have already gone to `put` by now, so on false the caller must discard them,
      // as retimedSubRipDocument does.
      if (!fitsSubRipTime(moved)) return false;
      const size_t at = static_cast<size_t>(stamp.data() - document.data());
      put(document.substr(position, at - position));
      time.clear();
      appendSubRipTime(time, moved, separatorOf(stamp));
      put(time);
      position = at + stamp.size();
    }
  }
  // What follows the last stamp, the last cue's text included.
  put(document.substr(position));
  return true;
}

}  // namespace subconv
