// SPDX-License-Identifier: GPL-3.0-or-later
// The linear scans must give exactly what the compiled patterns give. They
// are compared on many generated texts over an alphabet that hits every edge
// of the patterns: tag brackets, case variants, every kind of white space, a
// surrogate pair, a combining mark and ICU's case-folding of U+017F.

#include "converter/text/LinearScans.h"
#include "converter/text/PatternSet.h"
#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"
#include "tests/support/Printers.h"
#include "tests/support/ReferencePatterns.h"

#include <gtest/gtest.h>

#include <optional>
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
        "art=", "ync ", "<br", "<sync ", "start=", "<!--", "-->", "</", "start", " = ", "=\""};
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

TEST(LinearScans, ReplacementsMatchTheEngine) {
  for (const testsupport::ReplacementScan& scan : testsupport::replacementScans()) {
    for (const UnicodeString& text : generatedTexts(42, 20000, 24)) {
      ASSERT_EQ(std::optional(testsupport::linearReplaceAll(scan, text)),
                testsupport::engineReplaceAll(*scan.pattern, text, scan.replacement))
          << scan.name << " on \"" << vq::toUTF8(text) << "\"";
    }
  }
}

TEST(LinearScans, SyncSplitMatchesTheEngine) {
  const testsupport::SplitScan& scan = testsupport::splitScan("samiSyncSplit");
  for (const UnicodeString& text : generatedTexts(7, 20000, 24))
    ASSERT_EQ(testsupport::linearSplit(scan, text), testsupport::engineSplit(scan, text)) << vq::toUTF8(text);
}

TEST(LinearScans, CueStartSplitMatchesTheEngine) {
  static const std::vector<UnicodeString> symbols = [] {
    std::vector<UnicodeString> out;
    for (const char* s : {"\n",
                          "\n",
                          "\r\n",
                          "1",
                          "12",
                          " ",
                          "\t",
                          "\r",
                          "\r",
                          "00:00:01,000 --> 00:00:02,000",
                          "0:0:1.5-->0:0:2",
                          "00:00:05,000 -> 00:00:06,000",  // mistyped arrows start a cue too
                          "0:0:5 - > 0:0:6",
                          "0:0:5-- >0:0:6 ",
                          ">",
                          "-->",
                          "->",
                          "0",
                          "x",
                          "\xC2\xA0",
                          "\xE3\x80\x80",
                          "\xD9\xA3",
                          "\xF0\x9D\x9F\x8E",
                          "\x0B",
                          "\xE2\x80\xA8",
                          "\xEA\xB0\x80",  // a Hangul syllable starts a text line
                          "\xEF\xBC\x91",  // a fullwidth digit, past U+3000
                          "-"})
      out.push_back(UnicodeString::fromUTF8(s));
    return out;
  }();
  const testsupport::SplitScan& scan = testsupport::splitScan("subRipSeparator");
  std::mt19937 random(5);
  std::uniform_int_distribution<size_t> pick(0, symbols.size() - 1);
  std::uniform_int_distribution<int> length(0, 16);
  for (int i = 0; i < 30000; ++i) {
    UnicodeString text;
    for (int n = length(random); n > 0; --n) text.append(symbols[pick(random)]);
    ASSERT_EQ(testsupport::linearSplit(scan, text), testsupport::engineSplit(scan, text)) << vq::toUTF8(text);
  }
}

TEST(LinearScans, SubRipTimeLineMatchesTheEngine) {
  // Pieces of time lines and what may follow them, so that most texts come
  // close to a match: fields of one to three digits, both fraction marks,
  // digits of other scripts, every kind of blank and line end.
  static const std::vector<UnicodeString> symbols = [] {
    std::vector<UnicodeString> out;
    for (const char* s : {"00:00:01,000",
                          "0:0:1.5",
                          "12:34:56",
                          "1",
                          "12",
                          "123",
                          ":",
                          ",",
                          ".",
                          "-->",
                          "->",
                          " ",
                          "\t",
                          "\r",
                          "\n",
                          "\r\n",
                          "x",
                          "X1:40",
                          "Y2:5 ",
                          "Hi",
                          "- >",
                          "-- >",
                          ">",
                          "\xC2\xA0",
                          "\xE3\x80\x80",
                          "\xD9\xA3",
                          "\xF0\x9D\x9F\x8E",
                          "\x0B",
                          "\xE2\x80\xA8",
                          " --> "})
      out.push_back(UnicodeString::fromUTF8(s));
    return out;
  }();
  const subconv::PatternSet& set = subconv::patterns();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(set.subRipCuePattern->matcher(status));
  ASSERT_TRUE(U_SUCCESS(status));
  std::mt19937 random(13);
  std::uniform_int_distribution<size_t> pick(0, symbols.size() - 1);
  std::uniform_int_distribution<int> length(0, 12);
  int matched = 0;
  for (int i = 0; i < 40000; ++i) {
    // Most blocks start as a time line does, up to a point.
    // The last two come near the form writers write, which is read apart.
    static const char16_t* const kStarts[] = {u"",
                                              u"1:02:03",
                                              u"1:02:03 --> ",
                                              u"00:00:01,5-->0:0:2",
                                              u"00:00:01,000 --> ",
                                              u"00:00:01,000 --> 00:00:02,00",
                                              u"0:0:1 -> 0:0:2",
                                              u"00:00:01,000 -- > 00:00:02,000 ",
                                              u"00:00:01,000 --> 00:00:02,000 X1:1"};
    UnicodeString block(kStarts[i % std::size(kStarts)]);
    for (int n = length(random); n > 0; --n) block.append(symbols[pick(random)]);
    matcher->reset(block);
    const bool found = matcher->lookingAt(status);
    const auto line = subconv::matchSubRipTimeLine(vq::view(block));
    ASSERT_EQ(line.has_value(), found) << vq::toUTF8(block);
    if (!found) continue;
    ++matched;
    EXPECT_EQ(vq::makeString(line->startStamp), matcher->group(1, status)) << vq::toUTF8(block);
    EXPECT_EQ(vq::makeString(line->endStamp), matcher->group(2, status)) << vq::toUTF8(block);
    EXPECT_EQ(vq::makeString(line->text), matcher->group(3, status)) << vq::toUTF8(block);
  }
  EXPECT_GT(matched, 4000);  // the texts reach the matching cases, not only failures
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
      ASSERT_EQ(point.has_value(), found) << vq::toUTF8(candidate);
      if (found) {
        EXPECT_EQ(vq::makeString(point->digits), matcher->group(1, status)) << vq::toUTF8(candidate);
        EXPECT_EQ(vq::makeString(point->content), vq::stringByTrimming(matcher->group(2, status)))
            << vq::toUTF8(candidate);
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
