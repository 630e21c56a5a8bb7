#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Linear-time forms of the pattern operations whose backtracking would be
// quadratic on hostile input (long white-space runs, "<a" or "<!--" never
// closed). Each gives exactly the result of the pattern it stands for; the
// tests compare them with the compiled patterns on generated texts. Every
// replacement is shorter than its match, so the rewriting ones work in place
// on UTF-16 units, which keeps the per-cue rendering free of allocations.

#include <unicode/utypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// ICU's \s: the White_Space property, spelled out because it runs for every
// character of every cue (stable since Unicode 6.3; a test checks it against
// ICU for all code points).
inline bool isPatternSpace(UChar32 c) {
  if (c < 0x80) return c == ' ' || (c >= '\t' && c <= '\r');
  if (c < 0x1680) return c == 0x85 || c == 0xA0;
  if (c < 0x2000) return c == 0x1680;
  if (c <= 0x200A) return true;
  return c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// ICU's \w.
bool isPatternWord(UChar32 c);

// commentPattern "<!--.*?-->" (dot-all), every match removed.
void removeComments(std::u16string& text);

// lineBreakTagPattern "</?br[^>]*/?>" (case-insensitive), every match made "\n".
void replaceLineBreakTags(std::u16string& text);

// markupTagPattern "</?\w+\s*[^>]*\s*/?>", every match removed.
void removeMarkupTags(std::u16string& text);

// wideSpacePattern "[\u3000  ]+", every run made one " ".
void foldWideSpace(std::u16string& text);

// spaceAfterNewlinePattern "\n\s+", every match made "\n".
void replaceSpaceAfterNewline(std::u16string& text);

// spaceBeforeNewlinePattern "\s+\n", every match made "\n".
void replaceSpaceBeforeNewline(std::u16string& text);

// Where a text is cut: the cut itself belongs to neither piece.
struct TextCut {
  size_t start;
  size_t end;
};

// The pieces of a text around the cuts a `Finder` finds, one at a time.
// Finder::next(text, pieceStart) gives the cut after the one before, which
// ends the piece that starts at `pieceStart`, or nothing once there is none.
template <class Finder>
class CutPieces {
 public:
  explicit CutPieces(std::u16string_view text) : text_(text) {
    cut_ = finder_.next(text_, 0);
    found_ = cut_.has_value();
  }
  // Whether there is a cut at all (the text gives pieces at all).
  bool found() const { return found_; }
  // The next piece into `piece`; false after the last.
  bool next(std::u16string_view& piece) {
    if (done_ || !found_) return false;
    if (cut_) {
      piece = text_.substr(position_, cut_->start - position_);
      position_ = cut_->end;
      cut_ = finder_.next(text_, position_);
      return true;
    }
    piece = text_.substr(position_);
    done_ = true;
    return true;
  }
  // Where the piece after the last one handed out starts.
  size_t position() const { return position_; }
  // Every piece, or nothing without a cut.
  std::optional<std::vector<std::u16string_view>> all() {
    if (!found_) return std::nullopt;
    std::vector<std::u16string_view> pieces;
    for (std::u16string_view piece; next(piece);) pieces.push_back(piece);
    return pieces;
  }

 private:
  std::u16string_view text_;
  Finder finder_;
  size_t position_ = 0;         // where the next piece starts
  std::optional<TextCut> cut_;  // the cut ending the next piece
  bool found_ = false;
  bool done_ = false;
};

// The pieces of `text` around every match of samiSyncSplitPattern
// "\s*<sync\s+" (case-insensitive), as views into `text`; nothing without a
// match.
std::optional<std::vector<std::u16string_view>> splitAtSyncTags(std::u16string_view text);

// The sync tags' cuts, for CutPieces.
class SyncTagCuts {
 public:
  std::optional<TextCut> next(std::u16string_view text, size_t pieceStart);

 private:
  size_t search_ = 0;  // where the search for a "<" goes on
};

// The same pieces one at a time: a film has two sync points a cue.
using SyncTagSplitter = CutPieces<SyncTagCuts>;

// The pieces of `text` around every match of subRipSeparatorPattern (the
// line end before a time line, and the line holding only a cue number right
// before that line, if any), as views into `text`; nothing without a match.
// The engine would try the pattern at every position; cue starts can only be
// at line starts.
std::optional<std::vector<std::u16string_view>> splitAtCueStarts(std::u16string_view text);

// The cue starts' cuts, for CutPieces.
class CueStartCuts {
 public:
  std::optional<TextCut> next(std::u16string_view text, size_t pieceStart);

 private:
  size_t at_ = 0;  // where the search goes on
  bool started_ = false;
};

// The same pieces one at a time, for a reader that needs none after its
// turn: a film has hundreds of thousands.
using CueStartSplitter = CutPieces<CueStartCuts>;

struct SubRipTimeLine {
  std::u16string_view startStamp;  // group 1
  std::u16string_view endStamp;    // group 2
  std::u16string_view text;        // group 3: everything after the time line, or after the end time
  bool mistypedArrow = false;      // the arrow was not "-->"
};

// subRipCuePattern matched at the start of one block (lookingAt), as views
// into `block`, or nothing. Compiling the pattern alone took most of the
// start-up of a short run, and matching it a fifth of reading a film.
std::optional<SubRipTimeLine> matchSubRipTimeLine(std::u16string_view block);

struct SyncPoint {
  std::u16string_view digits;   // group 1: the start attribute's digits
  std::u16string_view content;  // group 2, trimmed
};

// The first match of samiSyncPattern
// "start\s*=\s*['"]?\s*(\d+)['"]?\s*[^>]*>\s*(.*)\s*" (case-insensitive,
// dot-all) in one piece, or nothing. White space around "=" and inside the
// quotes is what hand-edited files hold.
std::optional<SyncPoint> firstSyncPoint(std::u16string_view piece);

}  // namespace subconv
