/*
 * Checks regex splitting and first-match search over ICU strings. Patterns are compiled once with
 * fixed flags, then searched with per-call options and a range given as start and length. The two
 * functions report a missing match differently: splitting gives an empty optional, while the
 * first-match search gives an empty string.
 */
#include "kit/RegexExtended.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

#include <memory>

using icu::UnicodeString;

namespace {

// The flags given here belong to the pattern itself, unlike the options passed with a single
// search.
std::unique_ptr<icu::RegexPattern> compile(const char* pattern, uint32_t flags = 0) {
  return vq::compileFixedPattern(UnicodeString::fromUTF8(pattern), flags);
}

std::vector<std::string> utf8Pieces(const std::vector<UnicodeString>& pieces) {
  std::vector<std::string> out;
  for (const auto& piece : pieces) out.push_back(vq::toUTF8(piece));
  return out;
}

TEST(ComponentsSeparated, SplitsAtEveryMatchKeepingEmptyPieces) {
  auto comma = compile(",");
  // Each match adds one piece, so the three commas of "a,b,,c" give four pieces, one of them
  // empty.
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
  // Text without a separator does not come back as a single piece, so a caller has to handle the
  // empty optional.
  EXPECT_FALSE(vq::componentsSeparatedByString(*comma, text, 0, vq::wholeRange(text)));
  UnicodeString empty;
  EXPECT_FALSE(vq::componentsSeparatedByString(*comma, empty, 0, vq::wholeRange(empty)));
}

TEST(ComponentsSeparated, RangeBoundsMatchesButPiecesReachTheTextEnds) {
  auto comma = compile(",");
  UnicodeString text("a,b,c");
  // The range {2, 3} covers "b,c". The comma at index 1 lies outside it and stays in the first
  // piece, and only the one at index 3 splits.
  auto pieces = vq::componentsSeparatedByString(*comma, text, 0, {2, 3});
  ASSERT_TRUE(pieces);
  EXPECT_EQ(utf8Pieces(*pieces), (std::vector<std::string>{"a,b", "c"}));
}

TEST(FirstMatch, GivesTheWholeMatchOrEmpty) {
  auto number = compile("-?\\d+\\.?\\d*");
  // The pattern allows one decimal point, so "1.2.3" stops at "1.2". A minus sign counts only
  // right before a digit, so "- 3" gives "3".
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
  // The range {1, 1} holds just "b", and ^ and $ match at its edges although the text goes on at
  // both sides.
  EXPECT_EQ(vq::stringByFirstMatchInString(*anchored, text, 0, {1, 1}), UnicodeString("b"));
  EXPECT_EQ(vq::stringByFirstMatchInString(*anchored, text, 0, vq::wholeRange(text)), UnicodeString());
}

// The options add ICU pattern flags for one search; without them the pattern
// matches as compiled, and flags it was compiled with stay in force.
TEST(MatchingOptions, CaseInsensitiveAndDotAllTakeEffect) {
  // In the last row the dot needs the compiled DOTALL to take the newline and the letters need the
  // case option, so a search that dropped either would find nothing.
  struct Case {
    const char* pattern;
    uint32_t compiledFlags;
    uint32_t options;
    const char* text;
    const char* firstMatch;
    std::vector<std::string> pieces;  // empty: no match, so no pieces
  } cases[] = {
      {"sync", 0, 0, "<SYNC a><sync b>", "sync", {"<SYNC a><", " b>"}},
      {"sync", 0, UREGEX_CASE_INSENSITIVE, "<SYNC a><sync b>", "SYNC", {"<", " a><", " b>"}},
      {"sync", UREGEX_CASE_INSENSITIVE, 0, "<SYNC a>", "SYNC", {"<", " a>"}},
      {"a.b", 0, 0, "a\nb", "", {}},
      {"a.b", 0, UREGEX_DOTALL, "xa\nby", "a\nb", {"x", "y"}},
      {"A.B", 0, UREGEX_DOTALL | UREGEX_CASE_INSENSITIVE, "xa\nby", "a\nb", {"x", "y"}},
      {"a.b", UREGEX_DOTALL, UREGEX_CASE_INSENSITIVE, "A\nB", "A\nB", {"", ""}},
  };
  for (const Case& c : cases) {
    auto pattern = compile(c.pattern, c.compiledFlags);
    UnicodeString text = UnicodeString::fromUTF8(c.text);
    EXPECT_EQ(vq::toUTF8(vq::stringByFirstMatchInString(*pattern, text, c.options, vq::wholeRange(text))), c.firstMatch)
        << c.pattern << " on " << c.text;
    auto pieces = vq::componentsSeparatedByString(*pattern, text, c.options, vq::wholeRange(text));
    // Mapping a missing result to an empty list is unambiguous, since a successful split has at
    // least two pieces.
    EXPECT_EQ(pieces ? utf8Pieces(*pieces) : std::vector<std::string>{}, c.pieces) << c.pattern << " on " << c.text;
  }
}

TEST(MatchingOptions, OptionsKeepTheRange) {
  auto pattern = compile("^b.$");
  UnicodeString text("aB\ncd");
  // The range {1, 2} covers "B\n": b needs the case option, the dot needs DOTALL for the newline,
  // and both anchors sit on the range edges.
  EXPECT_EQ(vq::stringByFirstMatchInString(*pattern, text, UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL, {1, 2}),
            UnicodeString("B\n"));
  // One character more brings in the c, so the end of the range no longer follows the newline and
  // $ fails.
  EXPECT_EQ(vq::stringByFirstMatchInString(*pattern, text, UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL, {1, 3}),
            UnicodeString());
}

}  // namespace
