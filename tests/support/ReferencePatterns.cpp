#include "tests/support/ReferencePatterns.h"

#include <memory>
#include <stdexcept>

#include "converter/text/LinearScans.h"
#include "converter/text/PatternSet.h"
#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"

namespace testsupport {

const std::vector<ReplacementScan>& replacementScans() {
  // Built on the first call and kept for the rest of the process. The pattern pointers are
  // borrowed from the set that subconv::patterns() returns, so that set must outlive the table.
  static const std::vector<ReplacementScan> scans = [] {
    const subconv::PatternSet& set = subconv::patterns();
    return std::vector<ReplacementScan>{
        {"comment", set.commentPattern.get(), u"", subconv::removeComments},
        {"lineBreakTag", set.lineBreakTagPattern.get(), u"\n", subconv::replaceLineBreakTags},
        {"markupTag", set.markupTagPattern.get(), u"", subconv::removeMarkupTags},
        {"spaceBeforeNewline", set.spaceBeforeNewlinePattern.get(), u"\n", subconv::replaceSpaceBeforeNewline},
        {"spaceAfterNewline", set.spaceAfterNewlinePattern.get(), u"\n", subconv::replaceSpaceAfterNewline},
        {"wideSpace", set.wideSpacePattern.get(), u" ", subconv::foldWideSpace},
    };
  }();
  return scans;
}

const std::vector<SplitScan>& splitScans() {
  static const std::vector<SplitScan> scans = [] {
    const subconv::PatternSet& set = subconv::patterns();
    return std::vector<SplitScan>{
        {"samiSyncSplit", set.samiSyncSplitPattern.get(), subconv::splitAtSyncTags},
        {"subRipSeparator", set.subRipSeparatorPattern.get(), subconv::splitAtCueStarts},
    };
  }();
  return scans;
}

const SplitScan& splitScan(std::string_view name) {
  // Compares contents, not addresses, since scan.name converts to a string_view. A mistyped name
  // throws instead of letting a test run against nothing.
  for (const SplitScan& scan : splitScans())
    if (scan.name == name) return scan;
  throw std::out_of_range("no split scan named " + std::string(name));
}

std::optional<icu::UnicodeString> engineReplaceAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                                   const icu::UnicodeString& replacement) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  // The matcher may be null after a failure, so this check has to come before it is used.
  if (U_FAILURE(status)) return std::nullopt;
  // ICU reads "$" and "\" in a replacement as group references and escapes. The replacements in
  // the table contain neither, so they are inserted literally.
  icu::UnicodeString result = matcher->replaceAll(replacement, status);
  if (U_FAILURE(status)) return std::nullopt;
  return result;
}

icu::UnicodeString linearReplaceAll(const ReplacementScan& scan, const icu::UnicodeString& text) {
  // The scan rewrites its argument in place, so it works on a copy and the caller's text stays
  // intact for the engine's turn.
  std::u16string units(vq::view(text));
  scan.linear(units);
  return vq::makeString(units);
}

std::optional<std::vector<icu::UnicodeString>> linearSplit(const SplitScan& scan, const icu::UnicodeString& text) {
  auto pieces = scan.linear(vq::view(text));
  // Passed on as it is, not as a single piece, so that a comparison with engineSplit also covers
  // whether a split happened at all.
  if (!pieces) return std::nullopt;
  std::vector<icu::UnicodeString> out;
  for (std::u16string_view piece : *pieces) out.push_back(vq::makeString(piece));
  return out;
}

std::optional<std::vector<icu::UnicodeString>> engineSplit(const SplitScan& scan, const icu::UnicodeString& text) {
  return vq::componentsSeparatedByString(*scan.pattern, text, 0, vq::wholeRange(text));
}

}  // namespace testsupport
