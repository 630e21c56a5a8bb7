#include "converter/subrip/SubRipRetiming.h"

#include "converter/CueShift.h"
#include "converter/subrip/SubRipBlocks.h"
#include "converter/subrip/SubRipTime.h"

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
                          const std::function<void(std::u16string_view)>& put,
                          std::vector<ConversionWarning>* warnings) {
  SubRipBlocks blocks(document);
  if (!blocks.isSubRip()) {
    put(document);
    return true;
  }
  std::u16string time;
  size_t position = 0;
  size_t blockEnd = 0;  // where the block before ends: its successor's number line starts there
  size_t cue = 0;
  for (SubRipBlock block; blocks.next(block);) {
    const size_t blockStart = blockEnd;
    blockEnd = static_cast<size_t>(block.units.data() - document.data()) + block.units.size();
    if (!block.readable) continue;
    ++cue;
    const double start = subRipSecondsFromString(block.startStamp).value_or(0) + offset;
    const double end = subRipSecondsFromString(block.endStamp).value_or(0) + offset;
    const CueShift shift = cueShift(start, end);
    if (shift == CueShift::BeforeZero) {
      // The whole block goes, from the line end before its number line to
      // the next one's, so that the blocks around it stay as they were.
      put(document.substr(position, blockStart - position));
      position = blockEnd;
      // At the document's start no line end comes before it: the next
      // block's goes instead, so that the file still starts with a number.
      if (blockStart == 0)
        while (position < document.size() && (document[position] == u'\n' || document[position] == u'\r')) ++position;
      if (warnings) addWarning(*warnings, WarningKind::CuesBeforeZero, cue);
      continue;
    }
    if (shift == CueShift::StartsAtZero && warnings) addWarning(*warnings, WarningKind::CuesStartedAtZero, cue);
    for (std::u16string_view stamp : {block.startStamp, block.endStamp}) {
      const double moved = stamp.data() == block.startStamp.data() ? start : end;
      if (!fitsSubRipTime(moved)) return false;
      const size_t at = static_cast<size_t>(stamp.data() - document.data());
      put(document.substr(position, at - position));
      time.clear();
      appendSubRipTime(time, moved, separatorOf(stamp));
      put(time);
      position = at + stamp.size();
    }
  }
  put(document.substr(position));
  return true;
}

}  // namespace subconv
