// SPDX-License-Identifier: GPL-3.0-or-later
// The SubRip reader and writer of the conversion job.

#include "converter/DocumentOutput.h"
#include "converter/LinearScans.h"
#include "converter/SamiTime.h"
#include "converter/SubRipBlocks.h"
#include "converter/SubRipStyling.h"
#include "converter/SubRipTime.h"
#include "converter/SubtitleConverter.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {
namespace {

using namespace std::string_view_literals;  // literals whose length is known where they are written

// Whether cleanCueText would change nothing but the ends: no "\r", no run
// of spaces or ideographic space, no white space beside a "\n". Most cues
// are like that, and are then taken as they are, without four passes.
bool isClean(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c > u' ' && c != 0x3000) continue;  // nearly every character
    if (c == u'\r' || c == 0x3000) return false;
    if (c == u' ' && i + 1 < text.size() && text[i + 1] == u' ') return false;
    if (c == u'\n' && ((i > 0 && isPatternSpace(text[i - 1])) || (i + 1 < text.size() && isPatternSpace(text[i + 1]))))
      return false;
  }
  return true;
}

// The cue's text, cleaned; nothing when the text is already clean, so that
// the cue can refer to it in the document.
std::optional<icu::UnicodeString> cleanCueText(std::u16string_view text) {
  if (isClean(text)) return std::nullopt;
  // Copied with its line ends made "\n" (they reach here as "\n", or as a
  // lone "\r" in files that use it) and each run of spaces and ideographic
  // spaces made one space, as foldWideSpace would: a cue of megabytes of
  // spaces is never copied whole.
  std::u16string clean;
  auto wide = [](char16_t c) { return c == u' ' || c == 0x3000; };
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!wide(c)) {
      clean.push_back(c == u'\r' ? u'\n' : c);
      continue;
    }
    clean.push_back(u' ');
    while (i + 1 < text.size() && wide(text[i + 1])) ++i;
  }
  replaceSpaceAfterNewline(clean);
  replaceSpaceBeforeNewline(clean);
  return vq::makeString(vq::trimmedView(clean));
}

}  // namespace

bool SubtitleConverter::loadingWithSubRip(const icu::UnicodeString& text) {
  std::shared_ptr<const icu::UnicodeString> kept = documentFor(text);
  const std::u16string_view document = vq::view(*kept);
  SubRipBlocks read(document);
  if (!read.isSubRip()) return false;

  inputType_ = SubtitleTypeSubRip;
  std::vector<Subtitle> cues;
  cues.reserve(read.mostBlocks());
  for (SubRipBlock block; read.next(block);) {
    if (!block.readable) continue;
    auto start = subRipSecondsFromString(block.startStamp);
    auto end = subRipSecondsFromString(block.endStamp);
    std::optional<icu::UnicodeString> clean = cleanCueText(block.text);
    const std::u16string_view cueText = vq::trimmedView(block.text);
    if (clean || !isPartOf(cueText, document)) {
      cues.emplace_back(SubtitleTypeSubRip, start.value_or(0), end.value_or(0),
                        clean ? std::move(*clean) : vq::makeString(cueText));
    } else {
      cues.push_back(Subtitle::referring(SubtitleTypeSubRip, start.value_or(0), end.value_or(0), cueText));
    }
  }
  subtitles_ = std::move(cues);
  document_ = std::move(kept);
  skippedBlocks_ = read.skipped();
  firstSkippedLine_ = read.firstSkippedLine();
  return true;
}

SaveResult SubtitleConverter::saveSubRipCues(const std::vector<Subtitle>& cues) {
  const std::string path = outputPath(SubtitleTypeSubRip);
  DocumentOutput output(outputEncoding_, true, lineDelimiterType_ == LineDelimiterTypeWindows, fileToWrite(path),
                        priorLookAt(path), renderTarget_);
  // Written out a piece at a time: the whole document is never held.
  std::u16string document;
  document.reserve(DocumentOutput::kPieceUnits * 2);
  int counter = 0;
  for (const Subtitle& cue : cues) {
    const icu::UnicodeString& plain = cue.plain();
    if (plain.isEmpty()) continue;  // an empty cue takes no number
    // The cue's plain text is written where it is, unless it is styled.
    const bool styled = keepStyling_ && cue.type == SubtitleTypeSAMI && mayHoldStyling(vq::view(cue.text()));
    const icu::UnicodeString styledText = styled ? styledSubRipText(vq::view(cue.text())) : icu::UnicodeString();
    const icu::UnicodeString& text = styled ? styledText : plain;
    const double start = cue.start(sync_);
    const double end = cue.end(sync_);
    if (!fitsSubRipTime(start) || !fitsSubRipTime(end)) {
      SaveResult result;
      result.reason = FailureReason::TimeOutOfRange;
      return result;
    }
    // Blocks are separated, not ended, by a blank line: the file ends with
    // the last line of text.
    if (counter > 0) document.append(u"\n\n"sv);
    ++counter;
    appendDecimal(document, counter);
    document.push_back(u'\n');
    appendSubRipTime(document, start);
    document.append(u" --> "sv);
    appendSubRipTime(document, end);
    document.push_back(u'\n');
    output.add(document, vq::view(text));  // a huge cue's text goes out as it is, not gathered
  }
  // Never replace a file with an empty document.
  if (counter == 0) {
    SaveResult result;
    result.reason = FailureReason::NoSubtitles;
    return result;
  }
  output.take(document);
  return finishOutput(output, path);
}

}  // namespace subconv
