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

// Whether cleanCueText would change nothing but the ends: no "\r", no run
// of spaces or ideographic space, no white space beside a "\n". Most cues
// are like that, and are then taken as they are, without four passes.
bool isClean(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == 0x3000) return false;
    if (c == u' ' && i + 1 < text.size() && text[i + 1] == u' ') return false;
    if (c == u'\n' && ((i > 0 && isPatternSpace(text[i - 1])) || (i + 1 < text.size() && isPatternSpace(text[i + 1]))))
      return false;
  }
  return true;
}

icu::UnicodeString cleanCueText(std::u16string_view text) {
  if (isClean(text)) return vq::makeString(vq::trimmedView(text));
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
  // Room for every cue at once (a rendering is never longer than its
  // markup): growing by doubling would copy the document and hold it twice.
  // Room that is never written is never touched either.
  size_t room = 0;
  for (const Subtitle& cue : *subtitles_) room += static_cast<size_t>(cue.text().length()) + 48;
  document.reserve(room);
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
