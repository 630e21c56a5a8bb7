// SPDX-License-Identifier: GPL-3.0-or-later
// The SubRip reader and writer of the conversion job.

#include "converter/LinearScans.h"
#include "converter/SubRipBlocks.h"
#include "converter/SubRipStyling.h"
#include "converter/SubRipTime.h"
#include "converter/SubtitleConverter.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {
namespace {

icu::UnicodeString cleanCueText(std::u16string_view text) {
  std::u16string clean(text);
  // Line ends reach here as "\n", or as a lone "\r" in files that use it.
  std::replace(clean.begin(), clean.end(), u'\r', u'\n');
  foldWideSpace(clean);
  replaceSpaceAfterNewline(clean);
  replaceSpaceBeforeNewline(clean);
  return vq::makeString(vq::trimmedView(clean));
}

}  // namespace

bool SubtitleConverter::loadingWithSubRip(const icu::UnicodeString& text) {
  std::optional<SubRipBlocks> read = subRipBlocks(vq::view(text));
  if (!read) return false;

  inputType_ = SubtitleTypeSubRip;
  std::vector<Subtitle> cues;
  cues.reserve(read->blocks.size());
  for (const SubRipBlock& block : read->blocks) {
    if (!block.readable) continue;
    auto start = subRipSecondsFromString(block.startStamp);
    auto end = subRipSecondsFromString(block.endStamp);
    cues.emplace_back(SubtitleTypeSubRip, start.value_or(0), end.value_or(0), cleanCueText(block.text));
  }
  subtitles_ = std::move(cues);
  skippedBlocks_ = read->skipped;
  firstSkippedLine_ = read->firstSkippedLine;
  return true;
}

SaveResult SubtitleConverter::saveSubRipCues(const std::vector<Subtitle>& cues) {
  std::u16string document;
  int counter = 0;
  for (const Subtitle& cue : cues) {
    icu::UnicodeString text = cue.plain();
    if (text.isEmpty()) continue;  // an empty cue takes no number
    if (keepStyling_ && cue.type == SubtitleTypeSAMI && mayHoldStyling(vq::view(cue.text())))
      text = styledSubRipText(vq::view(cue.text()));
    const double start = cue.start(sync_);
    const double end = cue.end(sync_);
    if (!fitsSubRipTime(start) || !fitsSubRipTime(end)) {
      SaveResult result;
      result.reason = FailureReason::TimeOutOfRange;
      return result;
    }
    ++counter;
    for (char c : std::to_string(counter)) document.push_back(static_cast<char16_t>(c));
    document.push_back(u'\n');
    appendSubRipTime(document, start);
    document.append(u" --> ");
    appendSubRipTime(document, end);
    document.push_back(u'\n');
    document.append(vq::view(text)).append(u"\n\n");
  }
  // Never replace a file with an empty document.
  if (counter == 0) {
    SaveResult result;
    result.reason = FailureReason::NoSubtitles;
    return result;
  }
  return writeDocument(vq::trimmedView(document), ".srt");
}

}  // namespace subconv
