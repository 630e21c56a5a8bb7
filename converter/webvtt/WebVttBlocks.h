#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A WebVTT document cut into its blocks as browsers cut it: the "WEBVTT"
// signature line and header, then blocks apart by blank lines, each a cue
// (an optional identifier line, a time line with "-->", its text), a
// comment ("NOTE"), a style sheet ("STYLE") or a region ("REGION"). Both
// the reader and the same-format re-timing see the document through it, so
// that re-timing moves exactly the times the reader takes.

#include <cstddef>
#include <string_view>

namespace subconv {

struct WebVttBlock {
  // A cue: its identifier (empty when none), its time stamps, and the lines
  // of its text from the first to the last as they stand in the document,
  // line ends and NULs included (webVttCueText() makes the cue's text of
  // them). All views into the document.
  std::u16string_view identifier;
  std::u16string_view startStamp;
  std::u16string_view endStamp;
  std::u16string_view text;
  // The whole block, from its first line to where the next block starts
  // (the blank lines after it included).
  std::u16string_view units;
  double start = 0;
  double end = 0;
};

// The blocks of `document`, one cue at a time; a film has thousands, and
// none is needed after its turn. Line ends may be "\n", "\r\n" or "\r".
class WebVttBlocks {
 public:
  explicit WebVttBlocks(std::u16string_view document);

  // Whether the document starts with the signature: "WEBVTT" (after a
  // byte-order mark, if any) alone on its line or followed by a space or a
  // tab. A browser reads nothing else.
  bool isWebVtt() const { return signed_; }
  // The next cue into `cue`; false after the last.
  bool next(WebVttBlock& cue);

  // Once every cue is taken: blocks a browser drops that are none of the
  // kinds above (a time line that does not read, text with no time line, a
  // style sheet or region after the first cue), how many, and the 1-based
  // line where the first starts (0 when there is none).
  std::size_t skipped() const { return skipped_; }
  std::size_t firstSkippedLine() const { return firstSkippedLine_; }

 private:
  struct Line {
    std::u16string_view text;  // without its line end
    std::size_t end;           // where the next line starts
    bool last;                 // no line end follows
  };
  Line lineAt(std::size_t at) const;
  void skipHeader();
  void skipBlankLines();
  void noteSkipped(std::size_t line);

  std::u16string_view document_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;  // the 1-based line at at_
  bool signed_ = false;
  bool seenCue_ = false;
  std::size_t skipped_ = 0;
  std::size_t firstSkippedLine_ = 0;
};

// The text of a cue as a browser holds it, before its markup is read: the
// lines of `block.text` joined by "\n", each NUL as U+FFFD.
std::u16string webVttRawCueText(std::u16string_view text);

}  // namespace subconv
