#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// SAMI documents (.smi, .sami) as a format of the converter: sync points
// with paragraphs of classes, a style sheet naming a class per language.

#include "converter/SubtitleFormat.h"

namespace subconv {

class SamiFormat final : public SubtitleFormat {
 public:
  SubtitleType type() const override { return SubtitleTypeSAMI; }
  std::string_view name() const override { return "smi"; }
  std::span<const std::string_view> extensions() const override;
  SubtitleType counterpart() const override { return SubtitleTypeSubRip; }
  // Takes a text with at least two sync-point pieces. Each class of
  // paragraphs keeps its own time line (ClassTimelines.h); out-of-order sync
  // points are read in time order. With `writable`, a large document keeps
  // only its sync blocks' contents, moved to the front of its buffer.
  std::optional<ReadDocument> read(const icu::UnicodeString& text, icu::UnicodeString* writable) const override;
  // One time line of sync points, one paragraph a shown cue; cues of a SAMI
  // input whose classes overlap keep their classes on time lines of their
  // own. A Korean input's output declares the Korean class.
  FailureReason write(const std::vector<Subtitle>& cues, const WriteSettings& settings, const OpenOutput& open,
                      std::vector<ConversionWarning>& warnings) const override;
  // Only the digits of the sync points' start attributes change
  // (SamiRetiming.h).
  bool retime(std::u16string_view document, double offset, const std::vector<Subtitle>& cues, const PutText& put,
              std::vector<ConversionWarning>& warnings) const override;
};

}  // namespace subconv
