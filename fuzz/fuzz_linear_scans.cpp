// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's linear scans against the compiled patterns they replace,
// on arbitrary UTF-16 text (kept short: the patterns themselves backtrack).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "converter/text/LinearScans.h"
#include "converter/text/PatternSet.h"
#include "converter/text/PlainLines.h"
#include "fuzz/FuzzCheck.h"
#include "kit/StringExtended.h"
#include "tests/support/ReferencePatterns.h"

// Reads the input as UTF-16 units and gives the same text to a hand-written scan and to its
// reference, aborting on the first difference. Replacements and splits are compared over their
// whole results, and plainLines against plainLinesByPasses. The sync point and the SubRip time
// line must first agree on whether there is a match, and then on each captured part.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 512) return 0;
  // Halving the size drops an odd last byte, so the longest input gives 256 units.
  icu::UnicodeString text(reinterpret_cast<const UChar*>(data), static_cast<int32_t>(size / 2));

  for (const testsupport::ReplacementScan& scan : testsupport::replacementScans())
    FUZZ_CHECK(testsupport::linearReplaceAll(scan, text) ==
               testsupport::engineReplaceAll(*scan.pattern, text, scan.replacement));
  for (const testsupport::SplitScan& scan : testsupport::splitScans())
    FUZZ_CHECK(testsupport::linearSplit(scan, text) == testsupport::engineSplit(scan, text));

  std::u16string inOnePass;
  std::u16string byPasses;
  subconv::plainLines(vq::view(text), inOnePass);
  subconv::plainLinesByPasses(vq::view(text), byPasses);
  FUZZ_CHECK(inOnePass == byPasses);

  const subconv::PatternSet& set = subconv::patterns();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> sync(set.samiSyncPattern->matcher(text, status));
  bool found = sync->find(status);
  auto point = subconv::firstSyncPoint(vq::view(text));
  FUZZ_CHECK(found == point.has_value());
  if (found) {
    FUZZ_CHECK(vq::makeString(point->digits) == sync->group(1, status));
    // firstSyncPoint returns its content already trimmed, so the pattern's group is trimmed before
    // the two are compared.
    FUZZ_CHECK(vq::makeString(point->content) == vq::stringByTrimming(sync->group(2, status)));
  }

  std::unique_ptr<icu::RegexMatcher> cue(set.subRipCuePattern->matcher(text, status));
  // lookingAt must match from the first unit but need not reach the end of the text.
  const bool atTimeLine = cue->lookingAt(status);
  auto line = subconv::matchSubRipTimeLine(vq::view(text));
  FUZZ_CHECK(atTimeLine == line.has_value());
  if (atTimeLine) {
    FUZZ_CHECK(vq::makeString(line->startStamp) == cue->group(1, status));
    FUZZ_CHECK(vq::makeString(line->endStamp) == cue->group(2, status));
    FUZZ_CHECK(vq::makeString(line->text) == cue->group(3, status));
  }
  return 0;
}
