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

namespace subconv {

struct PatternSet {
  icu::RegexPattern* subRipSeparatorPattern;     // a time line, and the cue number alone on the line before
  icu::RegexPattern* subRipCuePattern;           // start, end and text of one SubRip block
  icu::RegexPattern* samiSyncSplitPattern;       // white space and "<sync" with its white space
  icu::RegexPattern* samiSyncPattern;            // the start time and content of one sync block
  icu::RegexPattern* lineBreakTagPattern;        // <br>, <BR/>, ...
  icu::RegexPattern* markupTagPattern;           // start and end tags
  icu::RegexPattern* spaceAfterNewlinePattern;   // "\n" and the white space after it
  icu::RegexPattern* spaceBeforeNewlinePattern;  // white space before a "\n"
  icu::RegexPattern* wideSpacePattern;           // runs of ideographic or plain spaces
  icu::RegexPattern* commentPattern;             // <!-- ... -->
};

// The shared set; the first call builds it.
const PatternSet& patterns();

// A matcher of subRipCuePattern reset to `text`, owned by the calling thread
// and reused across blocks (creating a matcher per block would dominate short
// cues). `text` must outlive the matcher's use.
icu::RegexMatcher& subRipCueMatcher(const icu::UnicodeString& text);

}  // namespace subconv
