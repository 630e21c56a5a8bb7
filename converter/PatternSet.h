#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's shared compiled patterns. Built once before main and only
// read afterwards, so any number of jobs may use them at once.
//
// The SubRip reader reads each block with subRipCuePattern directly. The
// other patterns run as the linear scans of LinearScans.h, which give the
// same matches without the backtracking that made hostile files take hours
// (or, for the cue separator, without trying every position); the tests and
// a fuzz target hold the scans to these patterns.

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

// The shared set; the first call builds it.
const PatternSet& patterns();

// A matcher of subRipCuePattern reset to `text`, owned by the calling thread
// and reused across blocks (creating a matcher per block would dominate short
// cues). `text` must outlive the matcher's use.
icu::RegexMatcher& subRipCueMatcher(const icu::UnicodeString& text);

}  // namespace subconv
