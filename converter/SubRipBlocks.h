#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// A SubRip document cut into its blocks, as both the reader and the
// same-format re-timing see it, so that re-timing moves exactly the times
// the reader takes.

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
  bool readable = false;
};

struct SubRipBlocks {
  std::vector<SubRipBlock> blocks;
  // Blocks with content that no rule reads (a malformed time line, text
  // before the first cue): how many, and the 1-based line where the first
  // one starts (0 when there is none).
  std::size_t skipped = 0;
  std::size_t firstSkippedLine = 0;
};

// The blocks of `document`, in order; nothing when no cue starts anywhere
// in it (the text is not SubRip). Line ends may be "\n", "\r\n" or "\r".
std::optional<SubRipBlocks> subRipBlocks(std::u16string_view document);

}  // namespace subconv
