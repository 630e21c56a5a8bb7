/*
 * Feeds option texts to the command-line parsers and compares what comes back. The parsers answer
 * with an optional, so a refused text gives nullopt and stays apart from real values such as 0.
 * Encodings run through one shared table because the input and output parsers agree on names and
 * numbers but differ on auto and same.
 */
#include "cli/OptionValues.h"

#include <gtest/gtest.h>

#include <optional>

using namespace subconv;
using namespace subconv::cli;

namespace {

TEST(OffsetOption, ReadsSignedDecimalSeconds) {
  const struct {
    const char* text;
    double seconds;
  } cases[] = {{"0", 0},      {"1.5", 1.5}, {"-1.5", -1.5}, {"+2", 2},          {".25", 0.25},
               {"-.5", -0.5}, {"3.", 3},    {"007", 7},     {"-0.001", -0.001}, {"7200.125", 7200.125}};
  for (const auto& c : cases) {
    std::optional<double> seconds = parseOffsetSeconds(c.text);
    // A refused text has to stop the test here, because the next line reads the value.
    ASSERT_TRUE(seconds.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*seconds, c.seconds) << c.text;
  }
}

TEST(OffsetOption, RefusesEverythingElse) {
  // strtod would take 1e3, inf, nan and 0x10, so the parser has to be stricter than that. The last
  // text is a full-width digit one, which is not ASCII.
  for (const char* text : {"", "abc", "1.5s", "1,5", "1e3", "inf", "-inf", "nan", "-", "+", ".", "1.2.3", " 1", "1 ",
                           "--1", "+-1", "0x10", "１"}) {
    EXPECT_FALSE(parseOffsetSeconds(text).has_value()) << '"' << text << '"';
  }
}

TEST(EncodingOptions, AcceptKeywordsNumbersNamesAndAliases) {
  // The value 0 stands for auto on input and for same on output, so the bare text 0 suits both.
  // 0x80000422 and 2147484706 are one number in two notations.
  const struct {
    const char* text;
    std::optional<StringEncoding> input;
    std::optional<StringEncoding> output;
  } cases[] = {
      {"auto", 0, std::nullopt},
      {"AUTO", 0, std::nullopt},
      {"same", std::nullopt, 0},
      {"Same", std::nullopt, 0},
      {"0", 0, 0},
      {"cp949", vq::kEncodingDOSKorean, vq::kEncodingDOSKorean},
      {"CP949", vq::kEncodingDOSKorean, vq::kEncodingDOSKorean},
      {"euc-kr", vq::kEncodingEUCKR, vq::kEncodingEUCKR},
      {"utf-8", vq::kEncodingUTF8, vq::kEncodingUTF8},
      {"4", vq::kEncodingUTF8, vq::kEncodingUTF8},
      {"0x80000422", vq::kEncodingDOSKorean, vq::kEncodingDOSKorean},
      {"2147484706", vq::kEncodingDOSKorean, vq::kEncodingDOSKorean},
      {"utf-16le", vq::kEncodingUTF16LE, vq::kEncodingUTF16LE},
      {"UTF-32BE", vq::kEncodingUTF32BE, vq::kEncodingUTF32BE},
      {"unicode (utf-16le)", vq::kEncodingUTF16LE, vq::kEncodingUTF16LE},
      {"Korean (Windows, DOS)", vq::kEncodingDOSKorean, vq::kEncodingDOSKorean},
      {"klingon", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"0x12345", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseInputEncoding(c.text), c.input) << c.text;
    EXPECT_EQ(parseOutputEncoding(c.text), c.output) << c.text;
  }
}

TEST(ChoiceOptions, NameTheEngineValuesInAnyCase) {
  EXPECT_EQ(parseOutputType("srt"), SubtitleTypeSubRip);
  EXPECT_EQ(parseOutputType("SMI"), SubtitleTypeSAMI);
  // Other is a valid choice whose value is SubtitleTypeNone; a refused text gives nullopt instead.
  EXPECT_EQ(parseOutputType("Other"), SubtitleTypeNone);
  EXPECT_EQ(parseOutputType("sami"), std::nullopt);
  EXPECT_EQ(parseOutputType(""), std::nullopt);
  EXPECT_EQ(parseLineEnding("unix"), LineDelimiterTypeUnix);
  EXPECT_EQ(parseLineEnding("WINDOWS"), LineDelimiterTypeWindows);
  EXPECT_EQ(parseLineEnding("mac"), std::nullopt);
}

}  // namespace
