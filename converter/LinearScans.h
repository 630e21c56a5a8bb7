#pragma once
// Linear-time forms of the pattern operations whose backtracking would be
// quadratic on hostile input (long white-space runs, "<a" or "<!--" never
// closed). Each gives exactly the result of the pattern it stands for; the
// tests compare them with the compiled patterns on generated texts. They work
// on UTF-16 units directly, which also keeps the per-cue rendering cheap.

#include <unicode/utypes.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

// ICU's \s (the White_Space property) and \w.
bool isPatternSpace(UChar32 c);
bool isPatternWord(UChar32 c);

// commentPattern "<!--.*?-->" (dot-all), every match removed.
std::u16string removeComments(std::u16string_view text);

// lineBreakTagPattern "<br[^>]*/?>" (case-insensitive), every match made "\n".
std::u16string replaceLineBreakTags(std::u16string_view text);

// markupTagPattern "</?\w+\s*[^>]*\s*/?>", every match removed.
std::u16string removeMarkupTags(std::u16string_view text);

// wideSpacePattern "[\u3000  ]+", every run made one " ".
std::u16string foldWideSpace(std::u16string_view text);

// spaceAfterNewlinePattern "\n\s+", every match made "\n".
std::u16string replaceSpaceAfterNewline(std::u16string_view text);

// spaceBeforeNewlinePattern "\s+\n", every match made "\n".
std::u16string replaceSpaceBeforeNewline(std::u16string_view text);

// The pieces of `text` around every match of samiSyncSplitPattern
// "\s*<sync\s+" (case-insensitive), as views into `text`; nothing without a
// match.
std::optional<std::vector<std::u16string_view>> splitAtSyncTags(std::u16string_view text);

struct SyncPoint {
  std::u16string_view digits;   // group 1: the start attribute's digits
  std::u16string_view content;  // group 2, trimmed
};

// The first match of samiSyncPattern in one piece, or nothing.
std::optional<SyncPoint> firstSyncPoint(std::u16string_view piece);

}  // namespace subconv
