#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip documents (.srt) as a format of the converter: numbered blocks of
// a time line and the cue's text.

#include "converter/SubtitleFormat.h"

namespace subconv {

class SubRipFormat final : public SubtitleFormat {
 public:
  SubtitleType type() const override { return SubtitleTypeSubRip; }
  std::string_view name() const override { return "srt"; }
  std::span<const std::string_view> extensions() const override;
  SubtitleType counterpart() const override { return SubtitleTypeSAMI; }
  // Takes a text whose blocks SubRipBlocks.h calls SubRip; the blocks it
  // cannot read are counted into the warnings. Each cue's text is cleaned
  // (SubRipCleaning.h), where it lies when `writable` is given.
  std::optional<ReadDocument> read(const icu::UnicodeString& text, icu::UnicodeString* writable) const override;
  // Numbered from 1, empty cues left out; SAMI styling kept as SubRip tags
  // when asked.
  FailureReason write(const std::vector<Subtitle>& cues, const WriteSettings& settings, const OpenOutput& open,
                      std::vector<ConversionWarning>& warnings) const override;
  // Only the stamps change (SubRipRetiming.h).
  bool retime(std::u16string_view document, double offset, const std::vector<Subtitle>& cues, const PutText& put,
              std::vector<ConversionWarning>& warnings) const override;
};

}  // namespace subconv
