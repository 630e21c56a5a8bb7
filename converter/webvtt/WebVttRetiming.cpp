// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttRetiming.h"

#include "converter/CueShift.h"
#include "converter/webvtt/WebVttBlocks.h"
#include "converter/webvtt/WebVttTime.h"

#include <string>

namespace subconv {
namespace {

// Whether a stamp was written with hours: three fields.
bool hasHours(std::u16string_view stamp) { return stamp.find(u':') != stamp.rfind(u':'); }

}  // namespace

void retimeWebVttDocument(std::u16string_view document, const TimeMap& map,
                          const std::function<void(std::u16string_view)>& put,
                          std::vector<ConversionWarning>* warnings) {
  WebVttBlocks blocks(document);
  std::u16string time;
  std::size_t position = 0;
  std::size_t cue = 0;
  for (WebVttBlock block; blocks.next(block);) {
    ++cue;
    const double start = map.apply(block.start);
    const double end = map.apply(block.end);
    const CueShift shift = cueShift(start, end);
    if (shift == CueShift::BeforeZero) {
      const auto at = static_cast<std::size_t>(block.units.data() - document.data());
      put(document.substr(position, at - position));
      position = at + block.units.size();
      if (warnings) addWarning(*warnings, WarningKind::CuesBeforeZero, cue);
      continue;
    }
    if (shift == CueShift::StartsAtZero && warnings) addWarning(*warnings, WarningKind::CuesStartedAtZero, cue);
    for (std::u16string_view stamp : {block.startStamp, block.endStamp}) {
      const double moved = std::max(stamp.data() == block.startStamp.data() ? start : end, 0.0);
      const auto at = static_cast<std::size_t>(stamp.data() - document.data());
      put(document.substr(position, at - position));
      time.clear();
      appendWebVttTime(time, moved);
      // "00:" of no hours goes again where the stamp had none.
      if (!hasHours(stamp) && time.size() == 12 && time.compare(0, 3, u"00:") == 0) time.erase(0, 3);
      put(time);
      position = at + stamp.size();
    }
  }
  put(document.substr(position));
}

}  // namespace subconv
