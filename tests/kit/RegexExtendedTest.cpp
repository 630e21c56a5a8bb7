#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <memory>

using icu::UnicodeString;

namespace {

std::unique_ptr<icu::RegexPattern> compile(const char* pattern) {
  return std::unique_ptr<icu::RegexPattern>(vq::compileFixedPattern(UnicodeString::fromUTF8(pattern), 0));
}

std::vector<std::string> utf8Pieces(const std::vector<UnicodeString>& pieces) {
  std::vector<std::string> out;
  for (const auto& piece : pieces) out.push_back(vq::toUTF8(piece));
  return out;
}

TEST(ComponentsSeparated, SplitsAtEveryMatchKeepingEmptyPieces) {
  auto comma = compile(",");
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,b,,c", {"a", "b", "", "c"}},
      {",a,", {"", "a", ""}},
      {",", {"", ""}},
  };
  for (const Case& c : cases) {
    UnicodeString text = UnicodeString::fromUTF8(c.text);
    auto pieces = vq::componentsSeparatedByString(*comma, text, 0, vq::wholeRange(text));
    ASSERT_TRUE(pieces) << c.text;
    EXPECT_EQ(utf8Pieces(*pieces), c.pieces) << c.text;
  }
}

TEST(ComponentsSeparated, NothingWithoutAMatch) {
  auto comma = compile(",");
  UnicodeString text("abc");
  EXPECT_FALSE(vq::componentsSeparatedByString(*comma, text, 0, vq::wholeRange(text)));
  UnicodeString empty;
  EXPECT_FALSE(vq::componentsSeparatedByString(*comma, empty, 0, vq::wholeRange(empty)));
}

TEST(ComponentsSeparated, RangeBoundsMatchesButPiecesReachTheTextEnds) {
  auto comma = compile(",");
  UnicodeString text("a,b,c");
  auto pieces = vq::componentsSeparatedByString(*comma, text, 0, {2, 3});
  ASSERT_TRUE(pieces);
  EXPECT_EQ(utf8Pieces(*pieces), (std::vector<std::string>{"a,b", "c"}));
}

TEST(FirstMatch, GivesTheWholeMatchOrEmpty) {
  auto number = compile("-?\\d+\\.?\\d*");
  struct Case {
    const char* text;
    const char* match;
  } cases[] = {{"shift -1.5 sec", "-1.5"}, {"none", ""}, {"1.2.3", "1.2"}, {"- 3", "3"}, {"", ""}};
  for (const Case& c : cases) {
    UnicodeString text = UnicodeString::fromUTF8(c.text);
    EXPECT_EQ(vq::stringByFirstMatchInString(*number, text, 0, vq::wholeRange(text)), UnicodeString(c.match)) << c.text;
  }
}

TEST(FirstMatch, AnchorsMatchAtTheRangeEnds) {
  auto anchored = compile("^b$");
  UnicodeString text("abc");
  EXPECT_EQ(vq::stringByFirstMatchInString(*anchored, text, 0, {1, 1}), UnicodeString("b"));
  EXPECT_EQ(vq::stringByFirstMatchInString(*anchored, text, 0, vq::wholeRange(text)), UnicodeString());
}

}  // namespace
