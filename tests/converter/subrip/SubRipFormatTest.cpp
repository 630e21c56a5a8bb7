#include "converter/subrip/SubRipRetiming.h"
#include "converter/subrip/SubRipTime.h"
#include "kit/StringExtended.h"
#include "tests/converter/JobFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using subconv::SaveStatus;

struct CueView {
  double start, end;
  std::string text;
  bool operator==(const CueView& other) const {
    return std::abs(start - other.start) < 1e-9 && std::abs(end - other.end) < 1e-9 && text == other.text;
  }
};
std::ostream& operator<<(std::ostream& out, const CueView& cue) {
  return out << "{" << cue.start << ", " << cue.end << ", \"" << cue.text << "\"}";
}

class SubRipReader : public JobTest {
 protected:
  // The cues as a job reads them, the same both ways it holds its text: as
  // the original for a SubRip output, and cleaned where it is otherwise.
  std::optional<std::vector<CueView>> cues(const std::string& document) {
    std::optional<std::vector<CueView>> kept = cuesFor(document, subconv::SubtitleTypeSubRip);
    std::optional<std::vector<CueView>> cleanedInPlace = cuesFor(document, subconv::SubtitleTypeSAMI);
    EXPECT_EQ(kept, cleanedInPlace) << document;
    return kept;
  }

  std::optional<std::vector<CueView>> cuesFor(const std::string& document, subconv::SubtitleType output) {
    JobOptions options;
    options.outputType = output;
    auto converter = job("in.srt", document, options);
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
      {"lone carriage returns end lines; runs of both kinds of space fold beside them too",
       "1\r00:00:01,000 --> 00:00:02,000\ra \xE3\x80\x80  b \xE3\x80\x80\r \xE3\x80\x80 c\r",
       {{1, 2, "a b\nc"}}},
      {"blocks without a readable time line are dropped",
       "1\n00:00:01,0000 --> 00:00:02,000\nfour digits\n\n2\n00:00:03,000 --> 00:00:04,000\nok\n\n"
       "3\n100:00:05,000 --> 100:00:06,000\nthree hour digits\n\n4\n00:00:07,000 --> 00:00:08,000x\nglued\n",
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

// Mended: these time lines were dropped without a word, position hints
// became a text line, and files with lone carriage returns or without cue
// numbers were refused.
TEST_F(SubRipReader, ReadsTheTimeLinesRealFilesHold) {
  struct Case {
    const char* name;
    std::string document;
    std::vector<CueView> expected;
  } cases[] = {
      {"full stop before the fraction", "1\n00:00:01.000 --> 00:00:02.5\nA\n", {{1, 2.5, "A"}}},
      {"one-digit fields", "1\n0:00:03,000 --> 0:0:4,25\nA\n", {{3, 4.25, "A"}}},
      {"a one-digit second", "1\n00:00:5,000 --> 00:00:06,000\nA\n", {{5, 6, "A"}}},
      {"no fraction", "1\n00:00:07 --> 00:00:08\nA\n", {{7, 8, "A"}}},
      {"no blanks around the arrow", "1\n00:00:01,000-->00:00:02,000\nA\n", {{1, 2, "A"}}},
      {"tabs and many blanks", "1\n \t00:00:01,000 \t -->\t  00:00:02,000 \t\nA\n", {{1, 2, "A"}}},
      {"position hints are ignored", "1\n00:00:01,000 --> 00:00:02,000  X1:40 X2:600 Y1:20 Y2:50\nA\n", {{1, 2, "A"}}},
      {"no cue numbers",
       "00:00:01,000 --> 00:00:02,000\nA\n\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{1, 2, "A"}, {3, 4, "B"}}},
      {"numbers on some cues only",
       "00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{1, 2, "A"}, {3, 4, "B"}}},
      {"lone carriage returns",
       "1\r00:00:01,000 --> 00:00:02,000\rA\rB\r\r2\r00:00:03,000 --> 00:00:04,000\rC\r",
       {{1, 2, "A\nB"}, {3, 4, "C"}}},
      {"mixed line ends",
       "1\r\n00:00:01,000 --> 00:00:02,000\rA\n\r\n2\n00:00:03,000 --> 00:00:04,000\r\nB",
       {{1, 2, "A"}, {3, 4, "B"}}},
      {"an empty last cue", "1\n00:00:01,000 --> 00:00:02,000", {{1, 2, ""}}},
      // A number line right before a time line is that cue's number; any
      // other number is more likely genuine text (a year, a count) than the
      // number of a cue that is not there.
      {"a trailing number stays in the text",
       "1\n00:00:01,000 --> 00:00:02,000\nIn\n1984\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n2024\n",
       {{1, 2, "In\n1984"}, {3, 4, "B\n2024"}}},
  };
  for (const Case& c : cases) {
    auto read = cues(c.document);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(*read, c.expected) << c.name;
  }
}

// Mended: text behind the end time was dropped, and a time line whose arrow
// was mistyped became a line of the cue before it.
TEST_F(SubRipReader, TextOnTheTimeLineAndMistypedArrowsAreRead) {
  struct Case {
    const char* name;
    std::string document;
    std::vector<CueView> expected;
    std::size_t mistyped, firstMistypedLine;
  } cases[] = {
      {"text behind the end time is the first line",
       "1\n00:00:01,000 --> 00:00:02,000 Hello there\nGeneral\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n",
       {{1, 2, "Hello there\nGeneral"}, {3, 4, "B"}},
       0,
       0},
      {"text behind the end time alone",
       "\n\n1\n00:00:01,000 --> 00:00:02,000\tOnly this\n",
       {{1, 2, "Only this"}},
       0,
       0},
      {"position hints are dropped",
       "1\n00:00:01,000 --> 00:00:02,000  X1:40 X2:600 Y1:20 Y2:50\nA\n\n2\n00:00:03,000 --> 00:00:04,000 x1:1\r\nB\n",
       {{1, 2, "A"}, {3, 4, "B"}},
       0,
       0},
      {"a hint followed by words is text",
       "1\n00:00:01,000 --> 00:00:02,000 X1:40 says hi\nA\n",
       {{1, 2, "X1:40 says hi\nA"}},
       0,
       0},
      {"a mistyped arrow inside a cue starts a new one",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n00:00:05,000 -> 00:00:06,000\nB\n\n3\n00:00:07,000 --> 00:00:08,000\nC\n",
       {{1, 2, "A"}, {5, 6, "B"}, {7, 8, "C"}},
       1,
       4},
      {"each mistyped form, with and without numbers",
       "1\n00:00:01,000 - > 00:00:02,000\nA\n\n2\n00:00:03,000 -- > 00:00:04,000\nB\n00:00:05,000->00:00:06,000\nC\n",
       {{1, 2, "A"}, {3, 4, "B"}, {5, 6, "C"}},
       3,
       2},
      {"an arrow in text is no time line",
       "1\n00:00:01,000 --> 00:00:02,000\n1 -> 2\nA - > B\n",
       {{1, 2, "1 -> 2\nA - > B"}},
       0,
       0},
  };
  for (const Case& c : cases) {
    auto read = cues(c.document);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(*read, c.expected) << c.name;
    JobOptions options;
    options.outputType = subconv::SubtitleTypeSAMI;
    const subconv::SaveResult result = convert("m.srt", c.document, options);
    const subconv::ConversionWarning* mistyped = result.warning(subconv::WarningKind::MistypedTimeLines);
    EXPECT_EQ(mistyped ? mistyped->count : 0, c.mistyped) << c.name;
    EXPECT_EQ(mistyped ? mistyped->first : 0, c.firstMistypedLine) << c.name;
  }
}

// Mended: blocks without a readable time line were dropped without a word.
TEST_F(SubRipReader, SkippedBlocksAreCountedWithTheFirstLine) {
  struct Case {
    const char* name;
    std::string document;
    std::size_t skipped, firstLine, cues;
  } cases[] = {
      {"nothing skipped", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n", 0, 0, 1},
      {"a malformed time line", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,0000 --> 00:00:04\nB\n", 1, 6, 1},
      {"two, counted from the first", "1\r\n00:01 --> 00:02\r\nA\r\n\r\n2\r\n1:2:3:4 --> 5\r\nB\r\n", 2, 2, 0},
      {"text before the first cue", "Title\n\n1\n00:00:01,000 --> 00:00:02,000\nA\n", 1, 1, 1},
      {"lone carriage returns count lines", "A\r\r00:00:01,000 --> 00:00:02,000\rB\r\r1 --> 2\rC", 2, 1, 1},
      // The lines a cleaned cue lost are still counted.
      {"after a cue that is cleaned",
       "1\n00:00:01,000 --> 00:00:02,000\nA  \n \n\t\n  B\n\n2\n00:00:03,0000 --> 00:00:04\nC\n", 1, 9, 1},
      {"after a cleaned cue, with lone carriage returns",
       "1\r00:00:01,000 --> 00:00:02,000\rA  \r \r\r  B\r\r2\r00:00:03,0000 --> 00:00:04\rC\r", 1, 9, 1},
      {"after a cue that cleans to nothing",
       "1\r00:00:01,000 --> 00:00:02,000\r\xC2\xA0\r \r\r2\r00:00:03,0000 --> 00:00:04\rC\r"
       "\r3\r00:00:05,000 --> 00:00:06,000\rD",
       1, 7, 2},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.outputType = subconv::SubtitleTypeSAMI;
    auto converter = job("in.srt", c.document, options);
    ASSERT_TRUE(converter.subtitles()) << c.name;
    EXPECT_EQ(converter.subtitles()->size(), c.cues) << c.name;
    auto result = converter.save();
    const subconv::ConversionWarning* skipped = result.warning(subconv::WarningKind::UnreadableBlocks);
    EXPECT_EQ(skipped ? skipped->count : 0, c.skipped) << c.name;
    EXPECT_EQ(skipped ? skipped->first : 0, c.firstLine) << c.name;
    EXPECT_EQ(result.ok(), c.cues > 0) << c.name;
  }
}

TEST_F(SubRipReader, TextWithoutAnyCueStartIsRefused) {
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
      {9.9995, "00:00:10,000"},
      {subconv::kLargestSubRipSeconds, "99:59:59,999"},
      {1e12, "277777777:46:40,000"},  // past the largest count of milliseconds kept
      {std::nan(""), "00:00:00,000"},
      {0.0004999, "00:00:00,000"},  // just under half a millisecond
      {0.0005, "00:00:00,001"},
  };
  for (const Case& c : cases) {
    std::u16string stamp;
    subconv::appendSubRipTime(stamp, c.seconds);
    EXPECT_EQ(vq::toUTF8(icu::UnicodeString(stamp.data(), static_cast<int32_t>(stamp.size()))), c.stamp) << c.seconds;
  }
}

TEST(SubRipTime, ReadsStampsOfEveryForm) {
  struct Case {
    const char* stamp;
    std::optional<double> seconds;
  } cases[] = {
      {"00:00:01,000", 1.0},
      {"01:02:03,456", 3723.0 + 456 / 1000.0},
      {"99:59:59.999", 359999.0 + 999 / 1000.0},
      {"1:2:3,4", 3723.0 + 4 / 10.0},
      {"00:00:01,05", 1.0 + 5 / 100.0},
      {"00:00:01", 1.0},
      {"25:61:00,000", 25 * 3600.0 + 61 * 60},
      {"00:00:01,0000", std::nullopt},
      {"00:00:01;000", std::nullopt},
      {"0a:00:01,000", std::nullopt},
      {"00:00:01,", std::nullopt},
      {"000:00:01,000", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const icu::UnicodeString stamp = icu::UnicodeString::fromUTF8(c.stamp);
    EXPECT_EQ(subconv::subRipSecondsFromString(vq::view(stamp)), c.seconds) << c.stamp;
  }
}

// The plain form is told twelve units at once: each unit of a plain stamp
// replaced by each unit beside a boundary of what may stand there is plain
// exactly when the unit it puts there is allowed (a digit, ":" at 2 and 5,
// "," or "." at 8).
TEST(SubRipTime, TellsThePlainFormAtEveryPlace) {
  const std::u16string plain = u"01:23:45,678";
  const char16_t replacements[] = {u'/', u'0', u'5',   u'9',           u':',   u';',   u',',  u'.',
                                   u'-', u' ', 0x0660, 0x0030 + 0x100, 0xFF10, 0x3000, 0xFFFF};
  auto allowed = [](size_t at, char16_t c) {
    if (at == 2 || at == 5) return c == u':';
    if (at == 8) return c == u',' || c == u'.';
    return c >= u'0' && c <= u'9';
  };
  EXPECT_TRUE(subconv::isPlainSubRipStamp(plain.data()));
  for (size_t at = 0; at < plain.size(); ++at) {
    for (char16_t c : replacements) {
      std::u16string stamp = plain;
      stamp[at] = c;
      EXPECT_EQ(subconv::isPlainSubRipStamp(stamp.data()), allowed(at, c)) << at << " " << static_cast<int>(c);
    }
  }
}

// Milliseconds are rounded as std::llround rounds them, at the halves and
// just beside them too.
TEST(SubRipTime, RoundsMillisecondsAsTheLibraryDoes) {
  // Times in seconds a few steps either side of each half millisecond.
  std::vector<double> times = {0.0, 1e12};
  for (double ms = 0.5; ms < 4e8; ms = ms * 1.7 + 0.5) {
    double below = (std::floor(ms) + 0.5) / 1000.0;
    double above = below;
    for (int step = 0; step < 64; ++step) {
      times.push_back(below = std::nextafter(below, 0.0));
      times.push_back(above = std::nextafter(above, 1e300));
    }
  }
  for (double seconds : times) {
    std::u16string written;
    subconv::appendSubRipTime(written, seconds);
    std::u16string expected;
    const long long rounded = std::llround(std::clamp(seconds * 1000.0, 0.0, 1e15));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld,%03lld", rounded / 3600000, rounded / 60000 % 60,
                  rounded / 1000 % 60, rounded % 1000);
    for (const char* c = buffer; *c; ++c) expected.push_back(static_cast<char16_t>(*c));
    ASSERT_EQ(written, expected) << std::hexfloat << seconds;
  }
}

// Stamps as writers write them are read apart from the others; the same
// stamp in the digits of another script takes the general reading and must
// give the very same number.
TEST(SubRipTime, WrittenStampsReadAsTheGeneralFormDoes) {
  for (long long ms = 0; ms < 360000000; ms += 987654) {
    std::u16string written;
    subconv::appendSubRipTime(written, static_cast<double>(ms) / 1000.0, ms % 2 ? u',' : u'.');
    std::u16string arabic = written;
    for (char16_t& c : arabic) {
      if (c >= u'0' && c <= u'9') c = static_cast<char16_t>(0x0660 + (c - u'0'));
    }
    const std::optional<double> plain = subconv::subRipSecondsFromString(written);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain, subconv::subRipSecondsFromString(arabic)) << ms;
  }
}

class SubRipWriter : public JobTest {};

std::string utf16le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

std::string utf16be(const std::string& ascii) {
  std::string out;
  for (char c : ascii) out += std::string{'\0', c};
  return out;
}

TEST_F(SubRipWriter, NumbersCuesWithTextAndEndsEachWithABlankLine) {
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
            "2\n00:00:03,000 --> 00:00:04,500\nSecond\n\n");
}

TEST_F(SubRipWriter, WindowsLineEndsEverywhereAndTheOffsetApplied) {
  JobOptions options;
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  options.sync = 0.3;
  auto result =
      convert("a.smi", "<SAMI><BODY><SYNC Start=1200><P>A<br>B\n<SYNC Start=2000><P>&nbsp;</BODY></SAMI>", options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("a.srt"));
  EXPECT_EQ(folder.read("a.srt"), "1\r\n00:00:01,500 --> 00:00:02,300\r\nA\r\nB\r\n\r\n");
}

TEST_F(SubRipWriter, NegativeOffsetPinsAtZero) {
  JobOptions options;
  options.sync = -1.5;
  ASSERT_EQ(convert("a.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n", options).status, SaveStatus::Written);
  EXPECT_EQ(folder.read("a.srt"), "1\n00:00:00,000 --> 00:00:00,500\nA\n");
}

TEST_F(SubRipWriter, SameFormatWithoutOffsetLeavesTheInputAlone) {
  const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nA\n";
  JobOptions options;
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  options.outputEncoding = vq::kEncodingUTF16LE;
  auto result = convert("a.srt", srt, options);
  EXPECT_EQ(result.status, SaveStatus::Unchanged);
  EXPECT_EQ(folder.read("a.srt"), srt);
}

TEST_F(SubRipWriter, AFileWithoutCuesIsReportedEvenWithoutAnOffset) {
  const std::string junk = "\n\n1\n00:00:01,0000 --> 00:00:02\nno valid times\n";
  auto result = convert("junk.srt", junk);
  EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
  EXPECT_EQ(folder.read("junk.srt"), junk);
}

TEST_F(SubRipWriter, NoCueWithTextWritesNothing) {
  const std::string smi = "<SAMI><BODY><SYNC Start=1000><P>&nbsp;<SYNC Start=2000><P>&nbsp;</BODY></SAMI>";
  auto result = convert("a.smi", smi);
  EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
  EXPECT_FALSE(folder.exists("a.srt"));
}

// Mended: re-timing a SubRip file in place rewrote it from its cues, so its
// numbering, blank lines, line ends, encoding and byte-order mark were lost.
TEST_F(SubRipWriter, ReTimingInItsOwnFormatChangesOnlyTheTimes) {
  struct Case {
    const char* name;
    std::string before;
    double offset;
    std::string after;
    subconv::StringEncoding inputEncoding = 0;
  } cases[] = {
      {"Windows line ends, numbering and spacing stay",
       "7\r\n00:00:01,000 --> 00:00:02,000\r\n  A  \r\n\r\n\r\n9\r\n00:00:03,000 --> 00:00:04,000\r\nB", 1,
       "7\r\n00:00:02,000 --> 00:00:03,000\r\n  A  \r\n\r\n\r\n9\r\n00:00:04,000 --> 00:00:05,000\r\nB"},
      {"UTF-8 byte-order mark stays",
       "\xEF\xBB\xBF"
       "1\n00:00:01,000 --> 00:00:02,000\nA\n",
       -0.25,
       "\xEF\xBB\xBF"
       "1\n00:00:00,750 --> 00:00:01,750\nA\n"},
      {"UTF-16LE with its mark", "\xFF\xFE" + utf16le("1\n00:00:01,000 --> 00:00:02,000\nA\n"), 1,
       "\xFF\xFE" + utf16le("1\n00:00:02,000 --> 00:00:03,000\nA\n")},
      {"UTF-16LE chosen for a file without a mark gains none", utf16le("1\n00:00:01,000 --> 00:00:02,000\nA\n"), 1,
       utf16le("1\n00:00:02,000 --> 00:00:03,000\nA\n"), vq::kEncodingUTF16LE},
      {"UTF-16BE with its mark, read as the generic UTF-16",
       "\xFE\xFF" + utf16be("1\n00:00:01,000 --> 00:00:02,000\nA\n"), 1,
       "\xFE\xFF" + utf16be("1\n00:00:02,000 --> 00:00:03,000\nA\n"), vq::kEncodingUTF16},
      {"code page 949 stays", "1\n00:00:01,000 --> 00:00:02,000\n\xB0\xA1\n", 0.5,
       "1\n00:00:01,500 --> 00:00:02,500\n\xB0\xA1\n"},
      {"loose stamps are written whole, with their own separator; hints and skipped blocks stay",
       "0:0:1.5-->0:0:2 X1:40 X2:600\rA\r\r00:00:03,0000 --> 00:00:04,000\rkept as it was\r\r00:00:05 --> 00:00:06\rC",
       1,
       "00:00:02.500-->00:00:03,000 X1:40 X2:600\rA\r\r00:00:03,0000 --> 00:00:04,000\rkept as it was\r\r"
       "00:00:06,000 --> 00:00:07,000\rC"},
      {"a negative time becomes 0", "1\n00:00:01,000 --> 00:00:02,000\nA", -1.5, "1\n00:00:00,000 --> 00:00:00,500\nA"},
      {"a cue 25 hours in keeps its hours", "1\n25:00:00,000 --> 25:00:01,000\nA", 1,
       "1\n25:00:01,000 --> 25:00:02,000\nA"},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.sync = c.offset;
    options.inputEncoding = c.inputEncoding;
    options.outputEncoding = vq::kEncodingUTF32BE;  // ignored: the file keeps its own
    options.lineDelimiter = subconv::LineDelimiterTypeWindows;
    auto result = convert("film.srt", c.before, options);
    ASSERT_EQ(result.status, SaveStatus::Written) << c.name << ": " << subconv::describeFailure(result.reason);
    EXPECT_EQ(result.outputPath, folder.file("film.srt")) << c.name;
    EXPECT_EQ(folder.read("film.srt"), c.after) << c.name;
  }
}

// Re-timing and converting write as they go: a time found out of range far
// into a file (past the first pieces written) still leaves no file, no
// temporary one and the input as it was.
TEST_F(SubRipWriter, ATimeOutOfRangeLateInALongFileLeavesEverythingAsItWas) {
  std::string srt;
  for (int i = 1; i <= 5000; ++i) srt += std::to_string(i) + "\n00:00:01,000 --> 00:00:02,000\nSome line of text\n\n";
  srt += "5001\n99:59:59,500 --> 99:59:59,999\nA\n";
  std::string smi = "<SAMI><BODY>";
  for (int i = 1; i <= 5000; ++i) smi += "<SYNC Start=" + std::to_string(i * 1000) + "><P>Some line of text\n";
  smi += "<SYNC Start=359999500><P>A<SYNC Start=359999999><P>&nbsp;</BODY></SAMI>";
  for (const char* input : {"long.srt", "long.smi"}) {
    JobOptions options;
    options.sync = 1;
    const bool subrip = std::string(input).ends_with(".srt");
    auto result = convert(input, subrip ? srt : smi, options);
    EXPECT_EQ(result.reason, subconv::FailureReason::TimeOutOfRange) << input;
    EXPECT_EQ(folder.read(input), subrip ? srt : smi) << input;
    EXPECT_EQ(folder.entryCount(), 1u) << input;
    std::filesystem::remove(folder.file(input));
  }
}

TEST_F(SubRipWriter, TimesPastTheLargestStampAreRefused) {
  struct Case {
    const char* name;
    const char* input;
    double offset;
  } cases[] = {
      {"re-timed in place", "late.srt", 1},
      {"converted from SAMI", "sami.smi", 1},
  };
  const std::string srt = "1\n99:59:59,500 --> 99:59:59,999\nA\n";
  const std::string smi = "<SAMI><BODY><SYNC Start=359999500><P>A<SYNC Start=359999999><P>&nbsp;</BODY></SAMI>";
  for (const Case& c : cases) {
    JobOptions options;
    options.sync = c.offset;
    const bool subrip = std::string(c.input).ends_with(".srt");
    auto result = convert(c.input, subrip ? srt : smi, options);
    EXPECT_EQ(result.reason, subconv::FailureReason::TimeOutOfRange) << c.name;
    if (subrip) {
      EXPECT_EQ(folder.read(c.input), srt) << c.name;
    } else {
      EXPECT_FALSE(folder.exists("sami.srt")) << c.name;
    }
  }
  JobOptions options;
  options.sync = -1;
  ASSERT_EQ(convert("earlier.srt", srt, options).status, SaveStatus::Written);
  EXPECT_EQ(folder.read("earlier.srt"), "1\n99:59:58,500 --> 99:59:58,999\nA\n");
}

}  // namespace
