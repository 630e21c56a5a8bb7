#pragma once
// The patterns the converter's reading follows. Conversions run them as the
// linear scans of LinearScans.h, which give the same matches without the
// backtracking that made hostile files take hours (or, for the cue
// separator, without trying every position) and without compiling anything
// at start-up; the tests and a fuzz target hold the scans to these patterns.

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

// The shared set; the first call builds it (once, even when threads race
// to it), and it is only read afterwards.
const PatternSet& patterns();

}  // namespace subconv
