#include "JobFixture.h"
#include "converter/SubRipTime.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

namespace {

using subconv::SaveStatus;

struct CueView {
  double start, end;
  std::string text;
  // Times may differ by less than a billionth of a second, because a sum such as 3723 + 0.4 need
  // not give the very double written in the table. That is far below the millisecond a stamp can
  // express.
  bool operator==(const CueView& other) const {
    return std::abs(start - other.start) < 1e-9 && std::abs(end - other.end) < 1e-9 && text == other.text;
  }
};
// Lets the test library print a cue readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const CueView& cue) {
  return out << "{" << cue.start << ", " << cue.end << ", \"" << cue.text << "\"}";
}

class SubRipReader : public JobTest {
 protected:
  std::optional<std::vector<CueView>> cues(const std::string& document) {
    auto converter = job("in.srt", document);
    if (!converter.subtitles()) return std::nullopt;
    std::vector<CueView> out;
    for (const auto& cue : *converter.subtitles())
      out.push_back({cue.storedStart, cue.storedEnd, vq::toUTF8(cue.text())});
    return out;
  }
};

TEST_F(SubRipReader, ReadsBlocksTimesAndCleanText) {
  struct Case {
    const char* name;
    std::string document;
    std::vector<CueView> expected;
  } cases[] = {
      {"two cues",
       "1\n00:00:01,000 --> 00:00:02,500\nHello\n\n2\n00:00:03,000 --> 00:00:04,000\nWorld\n",
       {{1.0, 2.5, "Hello"}, {3.0, 4.0, "World"}}},
      {"fraction digits count tenths, hundredths, thousandths",
       "1\n01:02:03,4 --> 01:02:03,04\nx\n\n2\n00:00:00,123 --> 00:00:00,5\ny\n",
       {{3723.4, 3723.04, "x"}, {0.123, 0.5, "y"}}},
      {"white space is folded",
       "1\n00:00:01,000 --> 00:00:02,000\n  two  spaces \xE3\x80\x80 wide \n\n  \nnext line \n",
       {{1, 2, "two spaces wide\nnext line"}}},
      {"position hints start the text",
       "1\n00:00:01,000 --> 00:00:02,000 X1:10 X2:20\nText\n",
       {{1, 2, "X1:10 X2:20\nText"}}},
      {"blocks without a time pair are dropped",
       "1\n00:00:01.000 --> 00:00:02,000\nperiod\n\n2\n00:00:03,000 --> 00:00:04,000\nok\n\n"
       "3\n00:00:05,0000 --> 00:00:06,000\nfour digits\n",
       {{3, 4, "ok"}}},
      {"out of order and zero length are kept",
       "1\n00:00:05,000 --> 00:00:05,000\nB\n\n2\n00:00:01,000 --> 00:00:00,500\nA\n",
       {{5, 5, "B"}, {1, 0.5, "A"}}},
      {"hours past a day and minutes past an hour carry",
       "1\n25:61:61,500 --> 99:00:00,000\nlate\n",
       {{25 * 3600 + 61 * 60 + 61.5, 99 * 3600, "late"}}},
      {"only white space after the times gives an empty cue",
       "1\n00:00:01,000 --> 00:00:02,000\n\n\n2\n00:00:03,000 --> 00:00:04,000\nx",
       {{1, 2, ""}, {3, 4, "x"}}},
  };
  for (const Case& c : cases) {
    auto read = cues(c.document);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(*read, c.expected) << c.name;
  }
}

// Mended: blocks were cut at any "two white-space characters, digits, white
// space", which lost text and refused single-cue files.
TEST_F(SubRipReader, CuesStartOnlyAtANumberLineFollowedByATimeLine) {
  // A number opens a cue when a time line comes right after it. In "42", a blank line and then
  // "2", the 42 has no time line next, so it stays as text of the cue before. Blank lines inside a
  // cue do not end it; they fold to one line end.
  struct Case {
    const char* name;
    std::string document;
    std::vector<CueView> expected;
  } cases[] = {
      {"one cue with no blank line before its number", "1\n00:00:01,000 --> 00:00:02,000\nOnly\n", {{1, 2, "Only"}}},
      {"double space before a number stays in the text",
       "1\n00:00:01,000 --> 00:00:02,000\nI have  2 apples\n",
       {{1, 2, "I have 2 apples"}}},
      {"blank line then a line starting with a number stays",
       "1\n00:00:01,000 --> 00:00:02,000\nCount:\n\n3 2 1\n\n2\n00:00:05,000 --> 00:00:06,000\nGo\n",
       {{1, 2, "Count:\n3 2 1"}, {5, 6, "Go"}}},
      {"number line and time line without a blank line start a cue",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{1, 2, "A"}, {3, 4, "B"}}},
      {"a lone number line without a time line stays",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n42\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{1, 2, "A\n42"}, {3, 4, "B"}}},
      {"Windows line ends",
       "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nB",
       {{1, 2, "A"}, {3, 4, "B"}}},
  };
  for (const Case& c : cases) {
    auto read = cues(c.document);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(*read, c.expected) << c.name;
  }
}

TEST_F(SubRipReader, TextWithoutAnyCueStartIsRefused) {
  // Text without any time line is refused outright, unlike a document whose time lines are all
  // malformed, which is read as a list of no cues.
  EXPECT_FALSE(cues("just some text\n\nwith  2 spaces\n"));
  EXPECT_FALSE(cues(""));
}

TEST(SubRipTime, FormatsMillisecondsWithTrueHours) {
  struct Case {
    double seconds;
    const char* stamp;
  } cases[] = {
      {0, "00:00:00,000"},
      {3723.4, "01:02:03,400"},
      {0.2 + 0.3, "00:00:00,500"},
      {86400, "24:00:00,000"},
      {25 * 3600 + 61 + 0.5, "25:01:01,500"},
      {100 * 3600, "100:00:00,000"},
      {-3, "00:00:00,000"},
      {1.0005, "00:00:01,001"},
  };
  for (const Case& c : cases) {
    std::u16string stamp;
    subconv::appendSubRipTime(stamp, c.seconds);
    EXPECT_EQ(vq::toUTF8(icu::UnicodeString(stamp.data(), static_cast<int32_t>(stamp.size()))), c.stamp) << c.seconds;
  }
}

class SubRipWriter : public JobTest {};

TEST_F(SubRipWriter, NumbersCuesWithTextAndEndsWithoutALineBreak) {
  // The blank points end the cues before them and take no number: the point at 2000 closes the
  // first cue, and the text at 3000 becomes cue 2. Default options drop the font tag, while the
  // line break becomes a line end.
  const std::string smi =
      "<SAMI><BODY>\n"
      "<SYNC Start=1000><P Class=KRCC>First<br>line\n"
      "<SYNC Start=2000><P Class=KRCC>&nbsp;\n"
      "<SYNC Start=3000><P Class=KRCC><font color=\"#ffff00\">Second</font>\n"
      "<SYNC Start=4500><P Class=KRCC>&nbsp;\n"
      "</BODY></SAMI>";
  auto result = convert("film.smi", smi);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("film.srt"));
  EXPECT_EQ(folder.read("film.srt"),
            "1\n00:00:01,000 --> 00:00:02,000\nFirst\nline\n\n"
            "2\n00:00:03,000 --> 00:00:04,500\nSecond");
}

TEST_F(SubRipWriter, WindowsLineEndsEverywhereAndTheOffsetApplied) {
  JobOptions options;
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  options.sync = 0.3;
  auto result = convert("a.srt", "1\n00:00:01,200 --> 00:00:02,000\nA\nB\n", options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("a.srt"));
  EXPECT_EQ(folder.read("a.srt"), "1\r\n00:00:01,500 --> 00:00:02,300\r\nA\r\nB");
}

TEST_F(SubRipWriter, NegativeOffsetPinsAtZero) {
  JobOptions options;
  options.sync = -1.5;
  ASSERT_EQ(convert("a.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n", options).status, SaveStatus::Written);
  EXPECT_EQ(folder.read("a.srt"), "1\n00:00:00,000 --> 00:00:00,500\nA");
}

TEST_F(SubRipWriter, SameFormatWithoutOffsetLeavesTheInputAlone) {
  const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
  // Another encoding and other line ends are asked for, yet they alone are no reason to rewrite a
  // file that stays in its format.
  JobOptions options;
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  options.outputEncoding = vq::kEncodingUTF16LE;
  auto result = convert("a.srt", srt, options);
  EXPECT_EQ(result.status, SaveStatus::Unchanged);
  EXPECT_EQ(folder.read("a.srt"), srt);
}

TEST_F(SubRipWriter, AFileWithoutCuesIsReportedEvenWithoutAnOffset) {
  const std::string junk = "\n\n1\n00:00:01 --> 00:00:02\nno valid times\n";
  auto result = convert("junk.srt", junk);
  EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
  EXPECT_EQ(folder.read("junk.srt"), junk);
}

TEST_F(SubRipWriter, NoCueWithTextWritesNothing) {
  JobOptions options;
  options.sync = 1;
  const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\n  \n";
  auto result = convert("a.srt", srt, options);
  EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
  EXPECT_EQ(folder.read("a.srt"), srt);
}

}  // namespace
