// The converter's linear scans against the compiled patterns they replace,
// on arbitrary UTF-16 text (kept short: the patterns themselves backtrack).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "converter/LinearScans.h"
#include "converter/PatternSet.h"
#include "fuzz/FuzzCheck.h"
#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"

namespace {

icu::UnicodeString engineReplaceAll(const icu::RegexPattern& pattern, const icu::UnicodeString& text,
                                    const icu::UnicodeString& replacement) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  return matcher->replaceAll(replacement, status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return 0;
  icu::UnicodeString text(reinterpret_cast<const UChar*>(data), static_cast<int32_t>(size / 2));
  const std::u16string_view units = vq::view(text);
  const subconv::PatternSet& set = subconv::patterns();

  struct Scan {
    const icu::RegexPattern* pattern;
    const char* replacement;
    void (*linear)(std::u16string&);
  } scans[] = {
      {set.commentPattern.get(), "", subconv::removeComments},
      {set.lineBreakTagPattern.get(), "\n", subconv::replaceLineBreakTags},
      {set.markupTagPattern.get(), "", subconv::removeMarkupTags},
      {set.wideSpacePattern.get(), " ", subconv::foldWideSpace},
      {set.spaceAfterNewlinePattern.get(), "\n", subconv::replaceSpaceAfterNewline},
      {set.spaceBeforeNewlinePattern.get(), "\n", subconv::replaceSpaceBeforeNewline},
  };
  for (const Scan& scan : scans) {
    std::u16string rewritten(units);
    scan.linear(rewritten);
    FUZZ_CHECK(vq::makeString(rewritten) == engineReplaceAll(*scan.pattern, text, scan.replacement));
  }

  auto engineSplit = vq::componentsSeparatedByString(*set.samiSyncSplitPattern, text, 0, vq::wholeRange(text));
  auto linearSplit = subconv::splitAtSyncTags(units);
  FUZZ_CHECK(engineSplit.has_value() == linearSplit.has_value());
  if (engineSplit) {
    FUZZ_CHECK(engineSplit->size() == linearSplit->size());
    for (size_t i = 0; i < engineSplit->size(); ++i) FUZZ_CHECK((*engineSplit)[i] == vq::makeString((*linearSplit)[i]));
  }

  auto engineCues = vq::componentsSeparatedByString(*set.subRipSeparatorPattern, text, 0, vq::wholeRange(text));
  auto linearCues = subconv::splitAtCueStarts(units);
  FUZZ_CHECK(engineCues.has_value() == linearCues.has_value());
  if (engineCues) {
    FUZZ_CHECK(engineCues->size() == linearCues->size());
    for (size_t i = 0; i < engineCues->size(); ++i) FUZZ_CHECK((*engineCues)[i] == vq::makeString((*linearCues)[i]));
  }

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> sync(set.samiSyncPattern->matcher(text, status));
  bool found = sync->find(status);
  auto point = subconv::firstSyncPoint(units);
  FUZZ_CHECK(found == point.has_value());
  if (found) {
    FUZZ_CHECK(vq::makeString(point->digits) == sync->group(1, status));
    FUZZ_CHECK(vq::makeString(point->content) == vq::stringByTrimming(sync->group(2, status)));
  }
  return 0;
}
