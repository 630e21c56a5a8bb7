#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// One timed piece of subtitle text as a reader found it. The text stays in
// the markup of its kind; the renderings convert on demand.

#include "converter/SubtitleTypes.h"
#include "converter/TimeMap.h"

#include <unicode/unistr.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace subconv {

class Subtitle {
 public:
  explicit Subtitle(SubtitleType type);
  Subtitle(SubtitleType type, double start, double end, icu::UnicodeString text);
  // A cue holding a copy of `text`.
  static Subtitle owning(SubtitleType type, double start, double end, std::u16string_view text);
  // A cue holding the text `write` puts in a buffer of `length` units that
  // the cue owns; `write` gives how many it wrote, at most `length`. So a
  // text made for the cue is never copied.
  static Subtitle written(SubtitleType type, double start, double end, std::size_t length,
                          const std::function<std::size_t(char16_t*)>& write);
  // A cue whose text stays in the document it was read from, which must
  // outlive it (the job keeps its document). A copy of the cue copies the
  // text and stands alone.
  static Subtitle referring(SubtitleType type, double start, double end, std::u16string_view text);
  Subtitle(const Subtitle& other);
  Subtitle& operator=(const Subtitle& other);
  Subtitle(Subtitle&& other) noexcept;
  Subtitle& operator=(Subtitle&& other) noexcept;
  ~Subtitle();

  // The times through `map` (an offset: moved by its seconds), never below
  // 0. The map is the job's at the time of writing: a cue holds none of its
  // own, which would go stale when the job's map changes after reading.
  double start(const TimeMap& map) const;
  double end(const TimeMap& map) const;

  // The text as SAMI markup: SubRip line breaks become "<br>\n", "&" and
  // every "<" that does not begin a style tag (<i>, <b>, <u>, <font ...> and
  // their end tags) are escaped.
  icu::UnicodeString sami() const;
  // sami(), appended to `out`: a writer reuses one buffer for every cue.
  void appendSami(std::u16string& out) const;
  // sami() handed to `put` a part at a time, for a cue too large to render
  // whole. Every "<" of a SubRip cue's rendering begins a line break or a
  // style tag that the rendering closes, so the rendering is a paragraph as
  // the SAMI writer would write it.
  void forEachSamiPart(const std::function<void(std::u16string_view)>& put) const;
  // Whether sami() shows nothing: its plain text is empty. For a SubRip cue
  // that is all its text but the style tags being white space, which is
  // told without rendering (a huge cue is not held twice to tell it).
  bool samiShowsNothing() const;
  // The text as plain lines: each paragraph and line break a line, tags
  // stripped, references decoded, white space folded and trimmed. Computed
  // once per cue: the SAMI reader asks for it to tell blank blocks, and the
  // SubRip writer again. The views stay valid as long as the cue (and the
  // document it refers to); the strings are read-only aliases of them.
  // A WebVTT cue's text is markup as its reader makes it (<i>, <b>, <u>,
  // and "&amp;", "&lt;", "&gt;" for the text's own characters); its plain
  // text has neither tags nor escapes.
  std::u16string_view plainView() const;
  icu::UnicodeString plain() const { return alias(plainView()); }
  // The stored text itself.
  std::u16string_view textView() const { return {text_, textLength_}; }
  icu::UnicodeString text() const { return alias(textView()); }
  icu::UnicodeString description() const { return text(); }

  // Open to the format readers: the SAMI reader extends the last cue.
  double storedStart = 0;
  double storedEnd = 0;

 private:
  static icu::UnicodeString alias(std::u16string_view units) {
    return icu::UnicodeString(false, units.data(), static_cast<int32_t>(units.size()));
  }
  void release();
  void copyFrom(const Subtitle& other);
  // Past this size a cue's plain text is rendered a stretch at a time, and
  // never held whole beside the document unless it is not in the markup.
  static constexpr std::size_t kLargePlainUnits = std::size_t{1} << 16;
  void findLargePlain() const;
  std::u16string_view webVttPlainView() const;

  // A film holds hundreds of thousands of cues, so a cue is a pair of times
  // and two bare text references: the text, and the plain text, which is
  // the end of the text when the markup around it is only in front (most
  // cues), else a buffer of its own. Each points into the reader's document
  // or into a buffer the cue owns.
  const char16_t* text_ = nullptr;
  mutable const char16_t* plain_ = nullptr;
  std::uint32_t textLength_ = 0;
  mutable std::uint32_t plainLength_ = 0;

 public:
  SubtitleType type = SubtitleTypeNone;

 private:
  bool ownsText_ = false;
  mutable bool ownsPlain_ = false;
  mutable bool plainKnown_ = false;  // plain_ is computed
};

// Whether `part` lies inside `whole`'s units, so a cue may refer to it.
inline bool isPartOf(std::u16string_view part, std::u16string_view whole) {
  return std::less_equal<>()(whole.data(), part.data()) &&
         std::less_equal<>()(part.data() + part.size(), whole.data() + whole.size());
}

}  // namespace subconv
