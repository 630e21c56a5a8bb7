#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The patterns the converter's reading follows. Conversions run them as the
// linear scans of LinearScans.h, which give the same matches without the
// backtracking that made hostile files take hours (or, for the cue
// separator, without trying every position) and without compiling anything
// at start-up; the tests and a fuzz target hold the scans to these patterns.

#include <unicode/regex.h>

#include <memory>

namespace subconv {

struct PatternSet {
  using Pattern = std::unique_ptr<const icu::RegexPattern>;

  Pattern subRipSeparatorPattern;     // a time line, and the cue number alone on the line before
  Pattern subRipCuePattern;           // start, end and text of one SubRip block
  Pattern samiSyncSplitPattern;       // white space and "<sync" with its white space
  Pattern samiSyncPattern;            // the start time and content of one sync block
  Pattern lineBreakTagPattern;        // <br>, <BR/>, </br>, ...
  Pattern markupTagPattern;           // start and end tags
  Pattern spaceAfterNewlinePattern;   // "\n" and the white space after it
  Pattern spaceBeforeNewlinePattern;  // white space before a "\n"
  Pattern wideSpacePattern;           // runs of ideographic or plain spaces
  Pattern commentPattern;             // <!-- ... -->
};

// The shared set; the first call builds it (once, even when threads race
// to it), and it is only read afterwards.
const PatternSet& patterns();

}  // namespace subconv
