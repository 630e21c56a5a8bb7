#include "converter/SubRipBlocks.h"

#include "converter/LinearScans.h"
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

std::optional<SubRipBlocks> subRipBlocks(std::u16string_view document) {
  auto pieces = splitAtCueStarts(document);
  if (!pieces || pieces->size() < 2) return std::nullopt;

  SubRipBlocks out;
  out.blocks.reserve(pieces->size());
  const char16_t* firstSkipped = nullptr;
  for (std::u16string_view units : *pieces) {
    SubRipBlock& block = out.blocks.emplace_back();
    // Every block but the text before the first cue starts with its time
    // line.
    if (std::optional<SubRipTimeLine> line = matchSubRipTimeLine(units)) {
      block.startStamp = line->startStamp;
      block.endStamp = line->endStamp;
      block.text = line->text;
      block.readable = true;
    }
    if (block.readable) continue;
    const std::u16string_view content = vq::trimmedView(units);
    if (content.empty()) continue;  // nothing was lost
    if (out.skipped++ == 0) firstSkipped = content.data();
  }
  if (firstSkipped) {
    out.firstSkippedLine = 1 + lineEndsBefore(document, static_cast<size_t>(firstSkipped - document.data()));
  }
  return out;
}

}  // namespace subconv
