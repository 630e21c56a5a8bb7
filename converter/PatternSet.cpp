#include "converter/PatternSet.h"

#include "kit/RegexExtended.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace subconv {
namespace {

PatternSet::Pattern compile(const char16_t* pattern, uint32_t flags) {
  return vq::compileFixedPattern(icu::UnicodeString(pattern), flags);
}

PatternSet build() {
  const uint32_t dotAll = UREGEX_DOTALL;
  const uint32_t caseless = UREGEX_CASE_INSENSITIVE;
  return PatternSet{
      // A cue starts where a line holding only its number is followed by a
      // time line (a line that starts with a digit and holds "-->", so that a
      // malformed time line still ends the cue before it). Blank lines and
      // numbers inside cue text do not cut it.
      compile(u"(?:^|\\n)[\\t\\p{Zs}\\r]*\\d+[\\t\\p{Zs}\\r]*\\n(?=[\\t\\p{Zs}]*\\d[^\\n]*-->)", 0),
      compile(u"(\\d{2}:\\d{2}:\\d{2},\\d{1,3})\\s+-->\\s+(\\d{2}:\\d{2}:\\d{2},\\d{1,3})\\s+(.+)", dotAll),
      compile(u"\\s*<sync\\s+", caseless),
      compile(u"start=['\"]?(\\d+)['\"]?\\s*[^>]*>\\s*(.*)\\s*", caseless | dotAll),
      compile(u"</?br[^>]*/?>", caseless),
      compile(u"</?\\w+\\s*[^>]*\\s*/?>", 0),
      compile(u"\\n\\s+", 0),
      compile(u"\\s+\\n", 0),
      compile(u"[\u3000  ]+", 0),
      compile(u"<!--.*?-->", dotAll),
  };
}

}  // namespace

const PatternSet& patterns() {
  static const PatternSet set = build();
  return set;
}

icu::RegexMatcher& subRipCueMatcher(const icu::UnicodeString& text) {
  thread_local const std::unique_ptr<icu::RegexMatcher> matcher = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> made(patterns().subRipCuePattern->matcher(status));
    if (U_FAILURE(status) || !made) {
      std::fprintf(stderr, "internal error: no matcher for the SubRip cue pattern: %s\n", u_errorName(status));
      std::abort();
    }
    return made;
  }();
  matcher->reset(text);
  return *matcher;
}

}  // namespace subconv
