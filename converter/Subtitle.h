#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// One timed piece of subtitle text as a reader found it. The text stays in
// the markup of its kind; the renderings convert on demand.

#include "converter/SubtitleTypes.h"

#include <unicode/unistr.h>

#include <optional>

namespace subconv {

class Subtitle {
 public:
  explicit Subtitle(SubtitleType type);
  Subtitle(SubtitleType type, double start, double end, icu::UnicodeString text);

  // The times moved by `offset` seconds, never below 0. The offset is the
  // job's at the time of writing: a cue holds none of its own, which would go
  // stale when the job's offset changes after reading.
  double start(double offset) const;
  double end(double offset) const;

  // The text as SAMI markup: SubRip line breaks become "<br>\n", "&" and
  // every "<" that does not begin a style tag (<i>, <b>, <u>, <font ...> and
  // their end tags) are escaped.
  icu::UnicodeString sami() const;
  // The text as plain lines: each paragraph and line break a line, tags
  // stripped, references decoded, white space folded and trimmed. Computed
  // once per cue: the SAMI reader asks for it to tell blank blocks, and the
  // SubRip writer again.
  icu::UnicodeString plain() const;
  // The stored text itself.
  const icu::UnicodeString& description() const { return text_; }

  // Open to the format readers: the SAMI reader extends the last cue.
  double storedStart = 0;
  double storedEnd = 0;
  SubtitleType type = SubtitleTypeNone;

  const icu::UnicodeString& text() const { return text_; }

 private:
  icu::UnicodeString text_;
  mutable std::optional<icu::UnicodeString> plain_;
};

}  // namespace subconv
