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

  FUZZ_CHECK(vq::makeString(subconv::removeComments(units)) == engineReplaceAll(*set.commentPattern, text, ""));
  FUZZ_CHECK(vq::makeString(subconv::replaceLineBreakTags(units)) ==
             engineReplaceAll(*set.lineBreakTagPattern, text, "\n"));
  FUZZ_CHECK(vq::makeString(subconv::removeMarkupTags(units)) == engineReplaceAll(*set.markupTagPattern, text, ""));
  FUZZ_CHECK(vq::makeString(subconv::foldWideSpace(units)) == engineReplaceAll(*set.wideSpacePattern, text, " "));
  FUZZ_CHECK(vq::makeString(subconv::replaceSpaceAfterNewline(units)) ==
             engineReplaceAll(*set.spaceAfterNewlinePattern, text, "\n"));
  FUZZ_CHECK(vq::makeString(subconv::replaceSpaceBeforeNewline(units)) ==
             engineReplaceAll(*set.spaceBeforeNewlinePattern, text, "\n"));

  auto engineSplit = vq::componentsSeparatedByString(*set.samiSyncSplitPattern, text, 0, vq::wholeRange(text));
  auto linearSplit = subconv::splitAtSyncTags(units);
  FUZZ_CHECK(engineSplit.has_value() == linearSplit.has_value());
  if (engineSplit) {
    FUZZ_CHECK(engineSplit->size() == linearSplit->size());
    for (size_t i = 0; i < engineSplit->size(); ++i) FUZZ_CHECK((*engineSplit)[i] == vq::makeString((*linearSplit)[i]));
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
