// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/sami/SamiFormat.h"

#include "converter/CueShift.h"
#include "converter/sami/SamiRetiming.h"

namespace subconv {

std::span<const std::string_view> SamiFormat::extensions() const {
  static constexpr std::string_view kExtensions[] = {"smi", "sami"};
  return kExtensions;
}

bool SamiFormat::retime(std::u16string_view document, double offset, const std::vector<Subtitle>& cues,
                        const PutText& put, std::vector<ConversionWarning>& warnings) const {
  if (!retimeSAMIDocument(document, offset, put)) return false;
  // A sync point moved below 0 is written at 0, where the next one there
  // replaces it: the cues read say what that did to them.
  std::size_t number = 0;
  for (const Subtitle& cue : cues) {
    ++number;
    const CueShift shift = cueShift(cue.storedStart + offset, cue.storedEnd + offset);
    if (shift == CueShift::BeforeZero) addWarning(warnings, WarningKind::CuesBeforeZero, number);
    if (shift == CueShift::StartsAtZero) addWarning(warnings, WarningKind::CuesStartedAtZero, number);
  }
  return true;
}

}  // namespace subconv
