// SPDX-License-Identifier: GPL-3.0-or-later
// The WebVTT reader and writer of the conversion job.

#include "converter/CueShift.h"
#include "converter/DocumentOutput.h"
#include "converter/SubRipStyling.h"
#include "converter/SubtitleConverter.h"
#include "converter/webvtt/WebVttBlocks.h"
#include "converter/webvtt/WebVttCueText.h"
#include "converter/webvtt/WebVttMarkup.h"
#include "converter/webvtt/WebVttTime.h"
#include "kit/StringExtended.h"

namespace subconv {
namespace {

using namespace std::string_view_literals;

// A cue's text as WebVTT markup into `out`: a SAMI cue's plain lines, or
// its style tags too when they are kept; a SubRip cue's text (a WebVTT
// input's included) with its own tags. Colours go into `colours` when given.
void appendCueMarkup(std::u16string& out, const Subtitle& cue, bool keepStyling, std::vector<std::string>* colours) {
  if (cue.type == SubtitleTypeSAMI) {
    if (keepStyling && mayHoldStyling(cue.textView())) {
      const icu::UnicodeString styled = styledSubRipText(cue.textView());
      appendWebVttStyledText(out, vq::view(styled), colours);
    } else {
      appendWebVttText(out, cue.plainView());
    }
    return;
  }
  appendWebVttStyledText(out, cue.plainView(), keepStyling ? colours : nullptr);
}

}  // namespace

bool SubtitleConverter::loadingWithWebVtt(const icu::UnicodeString& text) { return readWebVtt(text, nullptr); }

void SubtitleConverter::setKeepStyling(bool keep) {
  const bool changed = keep != keepStyling_;
  keepStyling_ = keep;
  // The cues were read for the styling asked before; the document is still
  // the one read.
  if (changed && inputType_ == SubtitleTypeWebVTT && document_) {
    const std::shared_ptr<const icu::UnicodeString> document = document_;
    readWebVtt(*document, nullptr);
  }
}

bool SubtitleConverter::readWebVtt(const icu::UnicodeString& text, const std::shared_ptr<icu::UnicodeString>& own) {
  const std::u16string_view document = vq::view(text);
  WebVttBlocks read(document);
  if (!read.isWebVtt()) return false;
  inputType_ = SubtitleTypeWebVTT;
  const CueStyling styling = keepStyling_ ? CueStyling::Basic : CueStyling::Plain;
  // Each cue's text is made anew (its tags read, its references decoded)
  // and held as SubRip text, which every writer takes.
  std::vector<Subtitle> cues;
  for (WebVttBlock block; read.next(block);) {
    const std::u16string cueText = webVttCueText(webVttRawCueText(block.text), styling);
    cues.push_back(Subtitle::owning(SubtitleTypeSubRip, block.start, block.end, vq::trimmedView(cueText)));
  }
  subtitles_ = std::move(cues);
  document_ = documentFor(text, own);
  readWarnings_.clear();
  addWarning(readWarnings_, WarningKind::UnreadableBlocks, read.firstSkippedLine(), read.skipped());
  return true;
}

SaveResult SubtitleConverter::saveWebVttCues(const std::vector<Subtitle>& cues) {
  const std::string path = outputPath(SubtitleTypeWebVTT);
  // The format knows no other encoding than UTF-8, written without a mark.
  DocumentOutput output(vq::kEncodingUTF8, true, lineDelimiterType_ == LineDelimiterTypeWindows, fileToWrite(path),
                        priorLookAt(path), renderTarget_);
  std::u16string document;
  document.reserve(DocumentOutput::kPieceUnits * 2);
  document.append(u"WEBVTT\n\n"sv);
  // The colours kept are defined before the first cue, as the format asks:
  // found in a pass of their own, only when styling is kept.
  std::vector<std::string> colours;
  if (keepStyling_) {
    std::u16string scratch;
    for (const Subtitle& cue : cues) {
      scratch.clear();
      appendCueMarkup(scratch, cue, true, &colours);
    }
    document.append(webVttStyleBlock(colours));
  }
  std::u16string text;
  std::size_t written = 0;
  std::size_t number = 0;
  for (const Subtitle& cue : cues) {
    ++number;
    if (cue.plainView().empty()) continue;
    const CueShift shift = cueShift(cue.storedStart + sync_, cue.storedEnd + sync_);
    if (shift == CueShift::BeforeZero) {
      addWarning(writeWarnings_, WarningKind::CuesBeforeZero, number);
      continue;
    }
    if (shift == CueShift::StartsAtZero) addWarning(writeWarnings_, WarningKind::CuesStartedAtZero, number);
    text.clear();
    appendCueMarkup(text, cue, keepStyling_, &colours);
    if (text.empty()) continue;  // nothing that shows
    ++written;
    appendWebVttTime(document, cue.start(sync_));
    document.append(u" --> "sv);
    appendWebVttTime(document, cue.end(sync_));
    document.push_back(u'\n');
    output.add(document, text);
    // A blank line after every cue, the last one too, as the SubRip writer
    // ends its blocks.
    document.append(u"\n\n"sv);
  }
  // Never replace a file with an empty document.
  if (written == 0) {
    SaveResult result;
    result.reason = FailureReason::NoSubtitles;
    return result;
  }
  output.take(document);
  return finishOutput(output, path);
}

}  // namespace subconv
