#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// One timed piece of subtitle text as a reader found it. The text stays in
// the markup of its kind; the renderings convert on demand.

#include "converter/SubtitleTypes.h"

#include <unicode/unistr.h>

#include <functional>
#include <optional>
#include <string_view>

namespace subconv {

class Subtitle {
 public:
  explicit Subtitle(SubtitleType type);
  Subtitle(SubtitleType type, double start, double end, icu::UnicodeString text);
  // A cue whose text stays in the document it was read from, which must
  // outlive it (the job keeps its document). A copy of the cue copies the
  // text and stands alone.
  static Subtitle referring(SubtitleType type, double start, double end, std::u16string_view text);
  Subtitle(const Subtitle& other);
  Subtitle& operator=(const Subtitle& other);
  Subtitle(Subtitle&&) = default;
  Subtitle& operator=(Subtitle&&) = default;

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
  const icu::UnicodeString& plain() const;
  // The stored text itself.
  const icu::UnicodeString& description() const { return text_; }

  // Open to the format readers: the SAMI reader extends the last cue.
  double storedStart = 0;
  double storedEnd = 0;
  SubtitleType type = SubtitleTypeNone;

  const icu::UnicodeString& text() const { return text_; }

 private:
  // The flags sit beside `type`, in one word: a film holds hundreds of
  // thousands of cues. text_ is a view of the reader's document (and so its
  // end may serve as the plain text); a copy's text is its own.
  bool referring_ = false;
  mutable bool plainKnown_ = false;  // plain_ is computed
  icu::UnicodeString text_;
  mutable icu::UnicodeString plain_;
};

// Whether `part` lies inside `whole`'s units, so a cue may refer to it.
inline bool isPartOf(std::u16string_view part, std::u16string_view whole) {
  return std::less_equal<>()(whole.data(), part.data()) &&
         std::less_equal<>()(part.data() + part.size(), whole.data() + whole.size());
}

}  // namespace subconv
