#include "converter/text/PatternSet.h"

#include "kit/RegexExtended.h"

namespace subconv {
namespace {

PatternSet::Pattern compile(const char16_t* pattern, uint32_t flags) {
  return vq::compileFixedPattern(icu::UnicodeString(pattern), flags);
}

PatternSet build() {
  const uint32_t dotAll = UREGEX_DOTALL;
  const uint32_t caseless = UREGEX_CASE_INSENSITIVE;
  return PatternSet{
      // A cue starts at a time line (a line that starts with a digit and
      // holds "-->", so that a malformed time line still ends the cue before
      // it, or a whole time line whose arrow lost a hyphen or gained a
      // blank: "->", "- >", "-- >"), together with the line holding only its
      // number right before it, if any. Blank lines and numbers inside cue
      // text do not cut it. Line ends are "\r\n", "\r" or "\n".
      compile(u"(?:^|\\r\\n|\\r|\\n)(?:[\\t\\p{Zs}]*\\d+[\\t\\p{Zs}]*(?:\\r\\n|\\r|\\n))?"
              u"(?=[\\t\\p{Zs}]*\\d[^\\r\\n]*-->|"
              u"[\\t\\p{Zs}]*\\d{1,2}:\\d{1,2}:\\d{1,2}(?:[,.]\\d{1,3})?[\\t\\p{Zs}]*-{1,2}[\\t\\p{Zs}]*>[\\t\\p{Zs}]*"
              u"\\d{1,2}:\\d{1,2}:\\d{1,2}(?:[,.]\\d{1,3})?(?=[\\t\\p{Zs}\\r\\n]|\\z))",
              0),
      // A block's time line, matched at the block's start: one- or
      // two-digit fields, "," or "." before an optional fraction, any blanks
      // around the arrow ("-->", or one mistyped as above); behind a blank
      // after the end time, position hints ("X1:40 X2:600 Y1:20 Y2:50") are
      // ignored, and any other text is the cue's first line; then the text.
      compile(
          u"[\\t\\p{Zs}]*(\\d{1,2}:\\d{1,2}:\\d{1,2}(?:[,.]\\d{1,3})?)[\\t\\p{Zs}]*-{1,2}[\\t\\p{Zs}]*>[\\t\\p{Zs}]*"
          u"(\\d{1,2}:\\d{1,2}:\\d{1,2}(?:[,.]\\d{1,3})?)(?=[\\t\\p{Zs}\\r\\n]|\\z)"
          u"(?:[\\t\\p{Zs}]+(?:[XxYy][12]:\\d+[\\t\\p{Zs}]*)*(?=[\\r\\n]|\\z))?(?:\\r\\n|\\r|\\n|\\z)?(.*)",
          dotAll),
      compile(u"\\s*<sync\\s+", caseless),
      compile(u"start\\s*=\\s*['\"]?\\s*(\\d+)['\"]?\\s*[^>]*>\\s*(.*)\\s*", caseless | dotAll),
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

}  // namespace subconv
