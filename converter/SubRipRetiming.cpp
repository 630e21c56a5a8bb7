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
  auto blocks = subRipBlocks(document);
  if (!blocks) return std::u16string(document);
  std::u16string out;
  out.reserve(document.size() + document.size() / 32);
  size_t position = 0;
  for (const SubRipBlock& block : blocks->blocks) {
    if (!block.readable) continue;
    for (std::u16string_view stamp : {block.startStamp, block.endStamp}) {
      const double moved = subRipSecondsFromString(stamp).value_or(0) + offset;
      if (!fitsSubRipTime(moved)) return std::nullopt;
      const size_t at = static_cast<size_t>(stamp.data() - document.data());
      out.append(document.substr(position, at - position));
      appendSubRipTime(out, moved, separatorOf(stamp));
      position = at + stamp.size();
    }
  }
  out.append(document.substr(position));
  return out;
}

}  // namespace subconv
