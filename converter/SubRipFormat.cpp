// SPDX-License-Identifier: GPL-3.0-or-later
// The SubRip reader and writer of the conversion job.

#include "converter/DocumentOutput.h"
#include "converter/LinearScans.h"
#include "converter/SamiTime.h"
#include "converter/SubRipBlocks.h"
#include "converter/SubRipCleaning.h"
#include "converter/SubRipStyling.h"
#include "converter/SubRipTime.h"
#include "converter/SubtitleConverter.h"
#include "kit/StringExtended.h"

#include <algorithm>

namespace subconv {
namespace {

using namespace std::string_view_literals;  // literals whose length is known where they are written

// A copy of a cue's text, cleaned and trimmed, for a document the job does
// not own. The copy is made once at the text's size and cleaned there.
icu::UnicodeString cleanedCopy(std::u16string_view text) {
  icu::UnicodeString clean(text.data(), static_cast<int32_t>(text.size()));
  char16_t* units = clean.getBuffer(clean.length());
  if (!units) return {};
  const std::u16string_view cleaned(units, cleanCueTextInPlace(units, text.size()));
  const std::u16string_view trimmed = vq::trimmedView(cleaned);
  std::char_traits<char16_t>::move(units, trimmed.data(), trimmed.size());
  clean.releaseBuffer(static_cast<int32_t>(trimmed.size()));
  return clean;
}

size_t lineEndsIn(std::u16string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char16_t c) { return c == u'\n' || c == u'\r'; }));
}

// Cleans a cue's text where it lies in a document that no one else holds,
// and gives the cleaned text, trimmed, at the start of its old place. The
// units it frees hold the line ends it removed, and spaces, so that lines
// are still counted through it (a skipped block is told by its line).
// Nothing when the cleaned text is blank.
std::optional<std::u16string_view> cleanedInPlace(std::u16string_view text) {
  auto* units = const_cast<char16_t*>(text.data());  // the job's own decoded file, held by no one else
  const size_t lineEnds = lineEndsIn(text);
  const std::u16string_view trimmed = vq::trimmedView({units, cleanCueTextInPlace(units, text.size())});
  std::char_traits<char16_t>::move(units, trimmed.data(), trimmed.size());
  const size_t removed = lineEnds - lineEndsIn({units, trimmed.size()});
  // The line ends last: right behind a "\r" before the text, a "\n" would
  // make one line end of the two.
  std::fill(units + trimmed.size(), units + text.size() - removed, u' ');
  std::fill(units + text.size() - removed, units + text.size(), u'\n');
  if (trimmed.empty()) return std::nullopt;
  return std::u16string_view(units, trimmed.size());
}

}  // namespace

bool SubtitleConverter::loadingWithSubRip(const icu::UnicodeString& text) {
  std::shared_ptr<const icu::UnicodeString> kept = documentFor(text);
  const std::u16string_view document = vq::view(*kept);
  SubRipBlocks read(document);
  if (!read.isSubRip()) return false;
  // Cues are cleaned where they are only in the job's own file: a caller's
  // text, or one kept as the original, is never written to.
  const bool inPlace = ownInput_ && ownInput_.get() == &text;

  inputType_ = SubtitleTypeSubRip;
  std::vector<Subtitle> cues;
  cues.reserve(read.mostBlocks());
  for (SubRipBlock block; read.next(block);) {
    if (!block.readable) continue;
    auto start = subRipSecondsFromString(block.startStamp);
    auto end = subRipSecondsFromString(block.endStamp);
    const std::u16string_view cueText = vq::trimmedView(block.text);
    const bool clean = isCleanCueText(block.text);
    if (clean && isPartOf(cueText, document)) {
      cues.push_back(Subtitle::referring(SubtitleTypeSubRip, start.value_or(0), end.value_or(0), cueText));
      continue;
    }
    // A blank text stays blank when cleaned: nothing to copy.
    bool blank = cueText.empty();
    if (!clean && !blank && inPlace && isPartOf(block.text, document)) {
      if (std::optional<std::u16string_view> cleaned = cleanedInPlace(block.text)) {
        cues.push_back(Subtitle::referring(SubtitleTypeSubRip, start.value_or(0), end.value_or(0), *cleaned));
        continue;
      }
      blank = true;
    }
    cues.emplace_back(SubtitleTypeSubRip, start.value_or(0), end.value_or(0),
                      clean   ? vq::makeString(cueText)
                      : blank ? icu::UnicodeString()
                              : cleanedCopy(block.text));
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
