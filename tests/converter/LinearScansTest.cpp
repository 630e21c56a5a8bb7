// The linear scans must give exactly what the compiled patterns give. They
// are compared on many generated texts over an alphabet that hits every edge
// of the patterns: tag brackets, case variants, every kind of white space, a
// surrogate pair, a combining mark and ICU's case-folding of U+017F.

#include "PrintUnicode.h"
#include "converter/LinearScans.h"
#include "converter/PatternSet.h"
#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <random>

using icu::UnicodeString;

namespace {

const std::vector<UnicodeString>& alphabet() {
  static const std::vector<UnicodeString> symbols = [] {
    std::vector<UnicodeString> out;
    // Pieces of markup, white space of every kind and a few non-ASCII letters.
    // clang-format off
    static constexpr const char* kSymbols[] = {
        "<", ">", "/", "b", "B", "r", "R", "!", "-", "--", " ", "  ", "\n", "\t", "\r", "\v", "\f",
        "a", "s", "y", "n", "c", "S", "Y", "N", "C", "=", "'", "\"", "1", "0", "_", "x",
        "\xE3\x80\x80", "\xC2\xA0", "\xE2\x80\xA8", "\xC2\x85", "\xC5\xBF", "\xCC\x81",
        "\xF0\x9F\x98\x80", "\xEA\xB0\x80", "\xEF\xAC\x86", "\xEF\xAC\x85",
        "art=", "ync ", "<br", "<sync ", "start=", "<!--", "-->", "</"};
    // clang-format on
    for (const char* s : kSymbols) out.push_back(UnicodeString::fromUTF8(s));
    return out;
  }();
  return symbols;
}

std::vector<UnicodeString> generatedTexts(unsigned seed, int count, int maxSymbols) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, alphabet().size() - 1);
  std::uniform_int_distribution<int> length(0, maxSymbols);
  std::vector<UnicodeString> texts;
  for (int i = 0; i < count; ++i) {
    UnicodeString text;
    for (int n = length(random); n > 0; --n) text.append(alphabet()[pick(random)]);
    texts.push_back(text);
  }
  return texts;
}

UnicodeString engineReplaceAll(const icu::RegexPattern& pattern, const UnicodeString& text,
                               const UnicodeString& replacement) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(text, status));
  UnicodeString result = matcher->replaceAll(replacement, status);
  EXPECT_TRUE(U_SUCCESS(status));
  return result;
}

std::string show(const UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

TEST(LinearScans, ReplacementsMatchTheEngine) {
  const subconv::PatternSet& set = subconv::patterns();
  struct Scan {
    const char* name;
    const icu::RegexPattern* pattern;
    UnicodeString replacement;
    void (*linear)(std::u16string&);
  } scans[] = {
      {"comment", set.commentPattern.get(), "", subconv::removeComments},
      {"lineBreakTag", set.lineBreakTagPattern.get(), "\n", subconv::replaceLineBreakTags},
      {"markupTag", set.markupTagPattern.get(), "", subconv::removeMarkupTags},
      {"spaceBeforeNewline", set.spaceBeforeNewlinePattern.get(), "\n", subconv::replaceSpaceBeforeNewline},
      {"spaceAfterNewline", set.spaceAfterNewlinePattern.get(), "\n", subconv::replaceSpaceAfterNewline},
      {"wideSpace", set.wideSpacePattern.get(), " ", subconv::foldWideSpace},
  };
  for (const Scan& scan : scans) {
    for (const UnicodeString& text : generatedTexts(42, 20000, 24)) {
      std::u16string units(vq::view(text));
      scan.linear(units);
      ASSERT_EQ(vq::makeString(units), engineReplaceAll(*scan.pattern, text, scan.replacement))
          << scan.name << " on \"" << show(text) << "\"";
    }
  }
}

TEST(LinearScans, SyncSplitMatchesTheEngine) {
  const subconv::PatternSet& set = subconv::patterns();
  for (const UnicodeString& text : generatedTexts(7, 20000, 24)) {
    auto engine = vq::componentsSeparatedByString(*set.samiSyncSplitPattern, text, 0, vq::wholeRange(text));
    auto linear = subconv::splitAtSyncTags(vq::view(text));
    ASSERT_EQ(linear.has_value(), engine.has_value()) << show(text);
    if (engine) {
      std::vector<UnicodeString> pieces;
      for (std::u16string_view piece : *linear) pieces.push_back(vq::makeString(piece));
      ASSERT_EQ(pieces, *engine) << show(text);
    }
  }
}

TEST(LinearScans, CueStartSplitMatchesTheEngine) {
  static const std::vector<UnicodeString> symbols = [] {
    std::vector<UnicodeString> out;
    for (const char* s : {"\n", "\n", "1", "12", " ", "\t", "\r", "00:00:01,000 --> 00:00:02,000", "-->", "->", "0",
                          "x", "\xC2\xA0", "\xE3\x80\x80", "\xD9\xA3", "\xF0\x9D\x9F\x8E", "\x0B"})
      out.push_back(UnicodeString::fromUTF8(s));
    return out;
  }();
  const subconv::PatternSet& set = subconv::patterns();
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> pick(0, symbols.size() - 1);
  std::uniform_int_distribution<int> length(0, 16);
  for (int i = 0; i < 30000; ++i) {
    UnicodeString text;
    for (int n = length(random); n > 0; --n) text.append(symbols[pick(random)]);
    auto engine = vq::componentsSeparatedByString(*set.subRipSeparatorPattern, text, 0, vq::wholeRange(text));
    auto linear = subconv::splitAtCueStarts(vq::view(text));
    ASSERT_EQ(linear.has_value(), engine.has_value()) << show(text);
    if (engine) {
      std::vector<UnicodeString> pieces;
      for (std::u16string_view piece : *linear) pieces.push_back(vq::makeString(piece));
      ASSERT_EQ(pieces, *engine) << show(text);
    }
  }
}

TEST(LinearScans, FirstSyncPointMatchesTheEngine) {
  const subconv::PatternSet& set = subconv::patterns();
  for (const UnicodeString& text : generatedTexts(11, 20000, 20)) {
    UnicodeString piece = UnicodeString("start=") + text;  // make candidates common
    for (const UnicodeString& candidate : {text, piece}) {
      UErrorCode status = U_ZERO_ERROR;
      std::unique_ptr<icu::RegexMatcher> matcher(set.samiSyncPattern->matcher(candidate, status));
      bool found = matcher->find(status);
      auto point = subconv::firstSyncPoint(vq::view(candidate));
      ASSERT_EQ(point.has_value(), found) << show(candidate);
      if (found) {
        EXPECT_EQ(vq::makeString(point->digits), matcher->group(1, status)) << show(candidate);
        EXPECT_EQ(vq::makeString(point->content), vq::stringByTrimming(matcher->group(2, status))) << show(candidate);
      }
    }
  }
}

TEST(LinearScans, CharacterClassesMatchTheEngine) {
  UErrorCode status = U_ZERO_ERROR;
  icu::RegexMatcher space(u"\\s", 0, status);
  icu::RegexMatcher word(u"\\w", 0, status);
  ASSERT_TRUE(U_SUCCESS(status));
  for (UChar32 c = 0; c < 0x30000; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    UnicodeString one(c);
    space.reset(one);
    word.reset(one);
    ASSERT_EQ(subconv::isPatternSpace(c), space.matches(status)) << std::hex << c;
    ASSERT_EQ(subconv::isPatternWord(c), word.matches(status)) << std::hex << c;
  }
}

}  // namespace
