// SPDX-License-Identifier: GPL-3.0-or-later
// The SubRip reader and writer of the conversion job.

#include "converter/LinearScans.h"
#include "converter/PatternSet.h"
#include "converter/SubRipTime.h"
#include "converter/SubtitleConverter.h"
#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"

namespace subconv {
namespace {

icu::UnicodeString cleanCueText(std::u16string_view text) {
  std::u16string clean(text);
  foldWideSpace(clean);
  replaceSpaceAfterNewline(clean);
  replaceSpaceBeforeNewline(clean);
  return vq::makeString(vq::trimmedView(clean));
}

}  // namespace

bool SubtitleConverter::loadingWithSubRip(const icu::UnicodeString& text) {
  auto pieces = splitAtCueStarts(vq::view(text));
  if (!pieces || pieces->size() < 2) return false;

  inputType_ = SubtitleTypeSubRip;
  std::vector<Subtitle> cues;
  for (std::u16string_view units : *pieces) {
    // A read-only alias of the piece: the matcher needs an ICU string.
    const icu::UnicodeString piece(false, units.data(), static_cast<int32_t>(units.size()));
    icu::RegexMatcher& matcher = subRipCueMatcher(piece);
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher.find(status) || U_FAILURE(status)) continue;  // no time pair: the block is dropped
    auto start = subRipSecondsFromString(matcher.group(1, status));
    auto end = subRipSecondsFromString(matcher.group(2, status));
    // The text is taken straight from the piece: it can be megabytes long.
    const int32_t textStart = matcher.start(3, status);
    const int32_t textEnd = matcher.end(3, status);
    if (U_FAILURE(status)) continue;
    icu::UnicodeString cueText =
        cleanCueText(units.substr(static_cast<size_t>(textStart), static_cast<size_t>(textEnd - textStart)));
    if (U_FAILURE(status)) continue;
    cues.emplace_back(SubtitleTypeSubRip, start.value_or(0), end.value_or(0), std::move(cueText), sync_);
  }
  subtitles_ = std::move(cues);
  return true;
}

SaveResult SubtitleConverter::saveSubRip() {
  if (readFailure_ != FailureReason::None) return SaveResult{SaveStatus::Failed, readFailure_, {}, {}};
  if (!subtitles_ || subtitles_->empty()) return SaveResult{SaveStatus::Failed, FailureReason::NoSubtitles, {}, {}};
  if (inputType_ == SubtitleTypeSubRip && sync_ == 0) return SaveResult{SaveStatus::Unchanged, {}, {}, {}};
  if (lineDelimiterType_ == LineDelimiterType::Default) lineDelimiterType_ = LineDelimiterTypeWindows;

  std::u16string document;
  int counter = 0;
  for (const Subtitle& cue : *subtitles_) {
    icu::UnicodeString text = cue.plain();
    if (text.isEmpty()) continue;  // an empty cue takes no number
    ++counter;
    for (char c : std::to_string(counter)) document.push_back(static_cast<char16_t>(c));
    document.push_back(u'\n');
    appendSubRipTime(document, cue.start());
    document.append(u" --> ");
    appendSubRipTime(document, cue.end());
    document.push_back(u'\n');
    document.append(vq::view(text)).append(u"\n\n");
  }
  // Never replace a file with an empty document.
  if (counter == 0) return SaveResult{SaveStatus::Failed, FailureReason::NoSubtitles, {}, {}};
  return writeDocument(vq::trimmedView(document), ".srt");
}

}  // namespace subconv
