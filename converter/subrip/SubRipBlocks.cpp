#include "converter/subrip/SubRipBlocks.h"

#include "converter/text/LinearScans.h"
#include "kit/StringExtended.h"

namespace subconv {
namespace {

// Lines before `end`: "\r\n" is one line end, and so are a lone "\r" and a
// lone "\n".
std::size_t lineEndsBefore(std::u16string_view text, std::size_t end) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))) ++count;
  }
  return count;
}

}  // namespace

SubRipBlocks::SubRipBlocks(std::u16string_view document) : document_(document), pieces_(document) {}

bool SubRipBlocks::next(SubRipBlock& block) {
  std::u16string_view units;
  if (!pieces_.next(units)) return false;
  block = SubRipBlock();
  block.units = units;
  // Every block but the text before the first cue starts with its time
  // line.
  if (std::optional<SubRipTimeLine> line = matchSubRipTimeLine(units)) {
    block.startStamp = line->startStamp;
    block.endStamp = line->endStamp;
    block.text = line->text;
    block.readable = true;
    if (line->mistypedArrow && mistyped_++ == 0) firstMistyped_ = line->startStamp.data();
    return true;
  }
  const std::u16string_view content = vq::trimmedView(units);
  if (!content.empty() && skipped_++ == 0) firstSkipped_ = content.data();  // empty: nothing was lost
  return true;
}

std::size_t SubRipBlocks::firstMistypedLine() const {
  if (!firstMistyped_) return 0;
  return 1 + lineEndsBefore(document_, static_cast<size_t>(firstMistyped_ - document_.data()));
}

std::size_t SubRipBlocks::firstSkippedLine() const {
  if (!firstSkipped_) return 0;
  return 1 + lineEndsBefore(document_, static_cast<size_t>(firstSkipped_ - document_.data()));
}

}  // namespace subconv
