// SPDX-License-Identifier: GPL-3.0-or-later
// The SubRip reader, writer and re-timing.

#include "converter/subrip/SubRipFormat.h"
#include "converter/CueShift.h"
#include "converter/DocumentOutput.h"
#include "converter/WritableText.h"
#include "converter/sami/SamiTime.h"
#include "converter/subrip/SubRipBlocks.h"
#include "converter/subrip/SubRipCleaning.h"
#include "converter/subrip/SubRipRetiming.h"
#include "converter/subrip/SubRipStyling.h"
#include "converter/subrip/SubRipTime.h"
#include "converter/text/LinearScans.h"
#include "converter/webvtt/WebVttCueText.h"
#include "kit/StringExtended.h"
#include "kit/UnitSearch.h"

#include <algorithm>

namespace subconv {
namespace {

using namespace std::string_view_literals;  // literals whose length is known where they are written

// The cue's text cleaned and trimmed into `out` (which may be the text's
// own units), at its start: its length, and the line ends read.
CleanedText cleanAndTrim(std::u16string_view text, char16_t* out) {
  CleanedText cleaned = cleanCueText(text, out);
  const std::u16string_view trimmed = vq::trimmedView({out, cleaned.length});
  std::char_traits<char16_t>::move(out, trimmed.data(), trimmed.size());
  cleaned.length = trimmed.size();
  return cleaned;
}

// A cue holding a copy of its text, cleaned and trimmed, for a document the
// job does not own, made at the cleaned text's size: a run of megabytes of
// spaces takes one unit.
Subtitle cleanedCopy(std::u16string_view text, double start, double end) {
  return Subtitle::written(SubtitleTypeSubRip, start, end, cleanedCueTextLength(text),
                           [&](char16_t* units) { return cleanAndTrim(text, units).length; });
}

size_t lineEndsIn(std::u16string_view text) {
  size_t count = 0;
  for (size_t at = vq::findEitherUnit(text, u'\n', u'\r'); at != std::u16string_view::npos;
       at = vq::findEitherUnit(text, u'\n', u'\r', at + 1))
    ++count;
  return count;
}

// Cleans a cue's text where it lies, and gives the cleaned text, trimmed,
// at the start of its old place. The units it frees keep exactly the line
// ends it removed, at their end, so that lines are still counted through
// it (a skipped block is told by its line). Nothing when the cleaned text is
// blank.
std::optional<std::u16string_view> cleanedInPlace(char16_t* units, size_t length) {
  const CleanedText cleaned = cleanAndTrim({units, length}, units);
  const std::u16string_view trimmed(units, cleaned.length);
  const size_t removed = cleaned.lineEndsRead - lineEndsIn({units, trimmed.size()});
  // The freed units still hold text, line ends among them: those become
  // spaces, and the removed line ends go last, where no "\r" is in front.
  char16_t* const freed = units + trimmed.size();
  const std::u16string_view stale(freed, length - trimmed.size() - removed);
  for (size_t at = vq::findEitherUnit(stale, u'\n', u'\r'); at != std::u16string_view::npos;
       at = vq::findEitherUnit(stale, u'\n', u'\r', at + 1))
    freed[at] = u' ';
  std::fill(units + length - removed, units + length, u'\n');
  if (trimmed.empty()) return std::nullopt;
  return std::u16string_view(units, trimmed.size());
}

}  // namespace

std::span<const std::string_view> SubRipFormat::extensions() const {
  static constexpr std::string_view kExtensions[] = {"srt"};
  return kExtensions;
}

std::optional<ReadDocument> SubRipFormat::read(const icu::UnicodeString& text, icu::UnicodeString* writableText) const {
  const std::u16string_view document = vq::view(text);
  SubRipBlocks read(document);
  if (!read.isSubRip()) return std::nullopt;

  ReadDocument taken;
  std::vector<Subtitle>& cues = taken.cues;
  cues.reserve(read.mostBlocks());
  {
    // Cues are cleaned where they lie only in the text the job decoded
    // itself, and not when that text is kept as the original.
    const WritableText writable(writableText, document);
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
      char16_t* units = clean || blank || !isPartOf(block.text, document) ? nullptr : writable.at(block.text);
      if (units) {
        if (std::optional<std::u16string_view> cleaned = cleanedInPlace(units, block.text.size())) {
          cues.push_back(Subtitle::referring(SubtitleTypeSubRip, start.value_or(0), end.value_or(0), *cleaned));
          continue;
        }
        blank = true;
      }
      if (clean || blank) {
        cues.push_back(Subtitle::owning(SubtitleTypeSubRip, start.value_or(0), end.value_or(0),
                                        blank ? std::u16string_view() : cueText));
      } else {
        cues.push_back(cleanedCopy(block.text, start.value_or(0), end.value_or(0)));
      }
    }
  }
  addWarning(taken.warnings, WarningKind::UnreadableBlocks, read.firstSkippedLine(), read.skipped());
  addWarning(taken.warnings, WarningKind::MistypedTimeLines, read.firstMistypedLine(), read.mistyped());
  return taken;
}

FailureReason SubRipFormat::write(const std::vector<Subtitle>& cues, const WriteSettings& settings,
                                  const OpenOutput& open, std::vector<ConversionWarning>& warnings) const {
  const TimeMap& map = settings.timeMap;
  DocumentOutput& output = open();
  // Written out a piece at a time: the whole document is never held.
  std::u16string document;
  document.reserve(DocumentOutput::kPieceUnits * 2);
  int counter = 0;
  size_t number = 0;
  for (const Subtitle& cue : cues) {
    ++number;
    const icu::UnicodeString& plain = cue.plain();
    if (plain.isEmpty()) continue;  // an empty cue takes no number
    const CueShift shift = cueShift(map.apply(cue.storedStart), map.apply(cue.storedEnd));
    if (shift == CueShift::BeforeZero) {
      addWarning(warnings, WarningKind::CuesBeforeZero, number);
      continue;
    }
    if (shift == CueShift::StartsAtZero) addWarning(warnings, WarningKind::CuesStartedAtZero, number);
    // The cue's plain text is written where it is, unless it is styled.
    const bool styled = settings.keepStyling && cue.type == SubtitleTypeSAMI && mayHoldStyling(vq::view(cue.text()));
    bool deepened = false;
    const icu::UnicodeString styledText =
        styled ? styledSubRipText(vq::view(cue.text()), &deepened) : icu::UnicodeString();
    if (deepened) addWarning(warnings, WarningKind::DeepStyling, number);
    // A WebVTT cue keeps its <i>, <b> and <u> in its text, not its plain text.
    const bool tagged = settings.keepStyling && cue.type == SubtitleTypeWebVTT;
    const std::u16string unescaped = tagged ? webVttUnescaped(cue.textView()) : std::u16string();
    const icu::UnicodeString taggedText(unescaped.data(), static_cast<int32_t>(unescaped.size()));
    const icu::UnicodeString& text = styled ? styledText : tagged ? taggedText : plain;
    const double start = cue.start(map);
    const double end = cue.end(map);
    if (!fitsSubRipTime(start) || !fitsSubRipTime(end)) return FailureReason::TimeOutOfRange;
    ++counter;
    appendDecimal(document, counter);
    document.push_back(u'\n');
    appendSubRipTime(document, start);
    document.append(u" --> "sv);
    appendSubRipTime(document, end);
    document.push_back(u'\n');
    output.add(document, vq::view(text));  // a huge cue's text goes out as it is, not gathered
    // Every block ends with its line end and a blank line, the last one too,
    // so that files joined end to end stay apart and line readers see the
    // last line.
    document.append(u"\n\n"sv);
  }
  // Never replace a file with an empty document.
  if (counter == 0) return FailureReason::NoSubtitles;
  output.take(document);
  return FailureReason::None;
}

bool SubRipFormat::retime(std::u16string_view document, const TimeMap& map, const std::vector<Subtitle>& /*cues*/,
                          const PutText& put, std::vector<ConversionWarning>& warnings) const {
  return retimeSubRipDocument(document, map, put, &warnings);
}

}  // namespace subconv
