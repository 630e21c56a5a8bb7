// SPDX-License-Identifier: GPL-3.0-or-later
// The WebVTT reader, writer and re-timing.

#include "converter/webvtt/WebVttFormat.h"
#include "converter/CueShift.h"
#include "converter/DocumentOutput.h"
#include "converter/sami/LanguageSelection.h"
#include "converter/subrip/SubRipStyling.h"
#include "converter/webvtt/WebVttBlocks.h"
#include "converter/webvtt/WebVttCueText.h"
#include "converter/webvtt/WebVttMarkup.h"
#include "converter/webvtt/WebVttRetiming.h"
#include "converter/webvtt/WebVttTime.h"
#include "kit/StringExtended.h"

#include <algorithm>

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
  // A WebVTT cue's text is WebVTT markup already; its plain view has no tag.
  if (cue.type == SubtitleTypeWebVTT) {
    if (keepStyling) {
      appendWebVttMarkup(out, cue.textView());
    } else {
      appendWebVttText(out, cue.plainView());
    }
    return;
  }
  appendWebVttStyledText(out, cue.plainView(), keepStyling ? colours : nullptr);
}

std::size_t lineCount(std::u16string_view text) {
  return text.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
}

// A bilingual SAMI cue as WebVTT markup, each language's lines in a span of
// its language ("<lang ko>...</lang>"): the language is the text's, not
// styling, so it is kept always. False, and nothing written, when the cue's
// lines are not each of one language (a paragraph of no class belongs to
// every language).
bool appendLanguageSpans(std::u16string& out, const Subtitle& cue, const std::vector<SamiLanguage>& languages,
                         bool keepStyling, std::vector<std::string>* colours) {
  const std::vector<Subtitle> whole{cue};
  std::u16string spans;
  std::u16string part;
  std::size_t lines = 0;
  for (const SamiLanguage& language : languages) {
    const std::vector<Subtitle> own = cuesOfClasses(whole, language.classes, keepStyling);
    if (own.empty()) continue;
    part.clear();
    appendCueMarkup(part, own.front(), keepStyling, colours);
    if (part.empty()) continue;
    lines += lineCount(part);
    if (!spans.empty()) spans.push_back(u'\n');
    spans.append(u"<lang ");
    for (char c : language.code) spans.push_back(static_cast<char16_t>(c));
    spans.push_back(u'>');
    spans.append(part);
    spans.append(u"</lang>");
  }
  part.clear();
  appendCueMarkup(part, cue, keepStyling, nullptr);
  if (lines != lineCount(part)) return false;
  out.append(spans);
  return true;
}

// Whether a language code can stand in a <lang> tag: a BCP 47 tag's letters,
// digits and "-".
bool isLanguageTag(std::string_view code) {
  if (code.empty()) return false;
  for (char c : code)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

}  // namespace

std::span<const std::string_view> WebVttFormat::extensions() const {
  static constexpr std::string_view kExtensions[] = {"vtt"};
  return kExtensions;
}

StringEncoding WebVttFormat::requiredEncoding() const { return vq::kEncodingUTF8; }

std::optional<ReadDocument> WebVttFormat::read(const icu::UnicodeString& text, icu::UnicodeString* /*writable*/) const {
  const std::u16string_view document = vq::view(text);
  WebVttBlocks read(document);
  if (!read.isWebVtt()) return std::nullopt;
  // Each cue's text is made anew (its tags read, its references decoded),
  // so none refers into the document.
  ReadDocument result;
  for (WebVttBlock block; read.next(block);) {
    const std::u16string cueText = webVttCueText(webVttRawCueText(block.text), CueStyling::Basic);
    result.cues.push_back(Subtitle::owning(SubtitleTypeWebVTT, block.start, block.end, vq::trimmedView(cueText)));
  }
  addWarning(result.warnings, WarningKind::UnreadableBlocks, read.firstSkippedLine(), read.skipped());
  return result;
}

bool WebVttFormat::retime(std::u16string_view document, const TimeMap& map, const std::vector<Subtitle>& /*cues*/,
                          const PutText& put, std::vector<ConversionWarning>& warnings) const {
  retimeWebVttDocument(document, map, put, &warnings);
  return true;
}

FailureReason WebVttFormat::write(const std::vector<Subtitle>& cues, const WriteSettings& settings,
                                  const OpenOutput& open, std::vector<ConversionWarning>& warnings) const {
  const TimeMap& map = settings.timeMap;
  const bool keepStyling = settings.keepStyling;
  DocumentOutput& output = open();
  std::u16string document;
  document.reserve(DocumentOutput::kPieceUnits * 2);
  document.append(u"WEBVTT\n\n"sv);
  // The colours kept are defined before the first cue, as the format asks:
  // found in a pass of their own, only when styling is kept.
  std::vector<std::string> colours;
  if (keepStyling) {
    std::u16string scratch;
    for (const Subtitle& cue : cues) {
      scratch.clear();
      appendCueMarkup(scratch, cue, true, &colours);
    }
    document.append(webVttStyleBlock(colours));
  }
  // A combined output of a SAMI input's languages tells each line's.
  std::vector<SamiLanguage> spoken;
  if (settings.languageClasses) {
    for (SamiLanguage& language : samiLanguages(cues, *settings.languageClasses, false, true))
      if (language.used && isLanguageTag(language.code)) spoken.push_back(std::move(language));
    if (spoken.size() < 2) spoken.clear();
  }
  std::size_t written = 0;
  std::size_t number = 0;
  for (const Subtitle& cue : cues) {
    ++number;
    if (cue.plainView().empty()) continue;
    const CueShift shift = cueShift(map.apply(cue.storedStart), map.apply(cue.storedEnd));
    if (shift == CueShift::BeforeZero) {
      addWarning(warnings, WarningKind::CuesBeforeZero, number);
      continue;
    }
    if (shift == CueShift::StartsAtZero) addWarning(warnings, WarningKind::CuesStartedAtZero, number);
    // Written straight into the piece, the time line first; taken back
    // when the cue shows nothing.
    const std::size_t cueStart = document.size();
    appendWebVttTime(document, cue.start(map));
    document.append(u" --> "sv);
    appendWebVttTime(document, cue.end(map));
    document.push_back(u'\n');
    const std::size_t textStart = document.size();
    if (spoken.empty() || cue.type != SubtitleTypeSAMI ||
        !appendLanguageSpans(document, cue, spoken, keepStyling, &colours))
      appendCueMarkup(document, cue, keepStyling, &colours);
    if (document.size() == textStart) {
      document.resize(cueStart);
      continue;
    }
    ++written;
    // A blank line after every cue, the last one too, as the SubRip writer
    // ends its blocks.
    document.append(u"\n\n"sv);
    if (document.size() >= DocumentOutput::kPieceUnits) output.take(document);
  }
  // Never replace a file with an empty document.
  if (written == 0) return FailureReason::NoSubtitles;
  output.take(document);
  return FailureReason::None;
}

}  // namespace subconv
