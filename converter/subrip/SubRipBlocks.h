#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A SubRip document cut into its blocks, as both the reader and the
// same-format re-timing see it, so that re-timing moves exactly the times
// the reader takes.

#include "converter/text/LinearScans.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace subconv {

struct SubRipBlock {
  // The two time stamps and the cue's text (not yet cleaned), as views into
  // the document; all empty when the block holds no readable time line.
  std::u16string_view startStamp;
  std::u16string_view endStamp;
  std::u16string_view text;
  // The whole block, from its time line (or, for the text before the first
  // cue, the document's start) to where the next block's number line
  // begins, its line end included.
  std::u16string_view units;
  bool readable = false;
};

// The blocks of `document`, in order, one at a time: a film has hundreds of
// thousands, and none is needed after its turn. Line ends may be "\n",
// "\r\n" or "\r".
class SubRipBlocks {
 public:
  explicit SubRipBlocks(std::u16string_view document);

  // Whether a cue starts anywhere in the document (it is SubRip).
  bool isSubRip() const { return pieces_.found(); }
  // At least as many as there are blocks: each but the first starts with a
  // line end and a time line of at least "0:0:0-->0:0:0".
  std::size_t mostBlocks() const { return document_.size() / 14 + 1; }
  // The next block into `block`; false after the last.
  bool next(SubRipBlock& block);

  // Once every block is taken: blocks with content that no rule reads (a
  // malformed time line, text before the first cue), how many, and the
  // 1-based line where the first one starts (0 when there is none).
  std::size_t skipped() const { return skipped_; }
  std::size_t firstSkippedLine() const;
  // Time lines whose arrow was mistyped ("->", "- >", "-- >"), each read as
  // the start of a cue: how many, and the 1-based line of the first.
  std::size_t mistyped() const { return mistyped_; }
  std::size_t firstMistypedLine() const;

 private:
  std::u16string_view document_;
  CueStartSplitter pieces_;
  std::size_t skipped_ = 0;
  const char16_t* firstSkipped_ = nullptr;
  std::size_t mistyped_ = 0;
  const char16_t* firstMistyped_ = nullptr;
};

}  // namespace subconv
