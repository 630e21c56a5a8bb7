#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// WebVTT documents (.vtt) as a format of the converter: the signature line,
// then cues of an optional identifier, a time line and the cue's text.

#include "converter/SubtitleFormat.h"

namespace subconv {

class WebVttFormat final : public SubtitleFormat {
 public:
  SubtitleType type() const override { return SubtitleTypeWebVTT; }
  std::string_view name() const override { return "vtt"; }
  std::span<const std::string_view> extensions() const override;
  // Which of SAMI and SubRip would be "the other" is anyone's guess.
  SubtitleType counterpart() const override { return SubtitleTypeNone; }
  // The format knows no other.
  StringEncoding requiredEncoding() const override;
  // Takes a text that starts with the signature (WebVttBlocks.h), as
  // browsers read it; the blocks a browser drops are counted into the
  // warnings. Each cue's text is its plain text with the <i>, <b> and <u>
  // it holds (Subtitle::plainView() leaves them out).
  std::optional<ReadDocument> read(const icu::UnicodeString& text, icu::UnicodeString* writable) const override;
  // "WEBVTT", then each cue with hours always, its text escaped, no cue
  // numbers; with keepStyling, style tags and colour class spans (and the
  // STYLE block that defines them); a SAMI input's languages written
  // together each in a <lang> span.
  FailureReason write(const std::vector<Subtitle>& cues, const WriteSettings& settings, const OpenOutput& open,
                      std::vector<ConversionWarning>& warnings) const override;
  // Only the stamps change (WebVttRetiming.h); no time is out of range.
  bool retime(std::u16string_view document, const TimeMap& map, const std::vector<Subtitle>& cues, const PutText& put,
              std::vector<ConversionWarning>& warnings) const override;
};

}  // namespace subconv
