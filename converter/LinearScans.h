#pragma once
// Linear-time forms of the pattern operations whose backtracking would be
// quadratic on hostile input (long white-space runs, "<a" or "<!--" never
// closed). Each gives exactly the result of the pattern it stands for; the
// tests compare them with the compiled patterns on generated texts.

#include <unicode/unistr.h>

#include <optional>
#include <vector>

namespace subconv {

// ICU's \s (the White_Space property) and \w.
bool isPatternSpace(UChar32 c);
bool isPatternWord(UChar32 c);

// commentPattern "<!--.*?-->" (dot-all), every match removed.
icu::UnicodeString removeComments(const icu::UnicodeString& text);

// lineBreakTagPattern "<br[^>]*/?>" (case-insensitive), every match made "\n".
icu::UnicodeString replaceLineBreakTags(const icu::UnicodeString& text);

// markupTagPattern "</?\w+\s*[^>]*\s*/?>", every match removed.
icu::UnicodeString removeMarkupTags(const icu::UnicodeString& text);

// spaceBeforeNewlinePattern "\s+\n", every match made "\n".
icu::UnicodeString replaceSpaceBeforeNewline(const icu::UnicodeString& text);

// The pieces of `text` around every match of samiSyncSplitPattern
// "\s*<sync\s+" (case-insensitive); nothing without a match.
std::optional<std::vector<icu::UnicodeString>> splitAtSyncTags(const icu::UnicodeString& text);

struct SyncPoint {
  icu::UnicodeString digits;   // group 1: the start attribute's digits
  icu::UnicodeString content;  // group 2, trimmed
};

// The first match of samiSyncPattern in one piece, or nothing.
std::optional<SyncPoint> firstSyncPoint(const icu::UnicodeString& piece);

}  // namespace subconv
