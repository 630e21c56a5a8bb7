#include "converter/subrip/SubRipCleaning.h"
#include "converter/text/LinearScans.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// The cleaning as the chain of replacements it stands for.
std::u16string cleanedByPasses(std::u16string text) {
  for (char16_t& c : text)
    if (c == u'\r') c = u'\n';
  subconv::foldWideSpace(text);
  subconv::replaceSpaceAfterNewline(text);
  subconv::replaceSpaceBeforeNewline(text);
  return text;
}

std::u16string cleanedInPlace(std::u16string text) {
  const size_t length = subconv::cleanedCueTextLength(text);
  const size_t lineEnds =
      static_cast<size_t>(std::count(text.begin(), text.end(), u'\n') + std::count(text.begin(), text.end(), u'\r'));
  const subconv::CleanedText cleaned = subconv::cleanCueText(text, text.data());
  EXPECT_EQ(cleaned.lineEndsRead, lineEnds);
  text.resize(cleaned.length);
  EXPECT_EQ(text.size(), length);
  return text;
}

TEST(SubRipCleaning, EachRunOfWhiteSpaceIsSettledAsTheReplacementsSettleIt) {
  struct Case {
    std::u16string text, cleaned;
  } cases[] = {
      {u"a  b", u"a b"},
      {u"a \u3000 b", u"a b"},
      {u"a \t b", u"a \t b"},
      {u"a \n  b", u"a\nb"},
      {u"a\r\rb", u"a\nb"},
      {u"  a  ", u" a "},
      {u"a\u2028 \nb", u"a\nb"},
      {u"a\u00A0\u00A0b", u"a\u00A0\u00A0b"},
      {u"\n", u"\n"},
      {u"a\x05  \x05b", u"a\x05 \x05b"},  // controls are not white space
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cleanedInPlace(c.text), c.cleaned) << vq::toUTF8(vq::makeString(c.text));
    EXPECT_EQ(cleanedByPasses(c.text), c.cleaned) << vq::toUTF8(vq::makeString(c.text));
  }
}

TEST(SubRipCleaning, MatchesTheReplacementsOnGeneratedTexts) {
  const char16_t alphabet[] = {u'a', u' ', u' ', u'\t', u'\n', u'\r', 0x3000, 0x00A0, 0x2028, u'\x0B', u'\x05'};
  std::mt19937 random(12);
  std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
  std::uniform_int_distribution<size_t> length(0, 12);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text;
    for (size_t n = length(random); n > 0; --n) text.push_back(alphabet[pick(random)]);
    ASSERT_EQ(cleanedInPlace(text), cleanedByPasses(text)) << vq::toUTF8(vq::makeString(text));
    // A text said to be clean changes nothing but its ends.
    if (subconv::isCleanCueText(text)) {
      const std::u16string cleaned = cleanedByPasses(text);
      ASSERT_EQ(vq::trimmedView(cleaned), vq::trimmedView(text)) << vq::toUTF8(vq::makeString(text));
    }
  }
}

}  // namespace
