// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/webvtt/WebVttBlocks.h"

#include "converter/webvtt/WebVttCueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace subconv {
namespace {

struct ReadCue {
  std::u16string identifier;
  double start;
  double end;
  std::u16string text;
  bool operator==(const ReadCue&) const = default;
};

struct Read {
  bool webVtt;
  std::vector<ReadCue> cues;
  std::size_t skipped;
  std::size_t firstSkippedLine;
};

Read readAll(std::u16string_view document) {
  WebVttBlocks blocks(document);
  Read read{blocks.isWebVtt(), {}, 0, 0};
  for (WebVttBlock block; blocks.next(block);) {
    read.cues.push_back({std::u16string(block.identifier), block.start, block.end,
                         webVttCueText(webVttRawCueText(block.text), CueStyling::Plain)});
  }
  read.skipped = blocks.skipped();
  read.firstSkippedLine = blocks.firstSkippedLine();
  return read;
}

TEST(WebVttBlocks, TellsTheSignature) {
  EXPECT_TRUE(readAll(u"WEBVTT").webVtt);
  EXPECT_TRUE(readAll(u"\uFEFFWEBVTT\n").webVtt);
  EXPECT_TRUE(readAll(u"WEBVTT - a title\n").webVtt);
  EXPECT_TRUE(readAll(u"WEBVTT\tx\r\n").webVtt);
  EXPECT_FALSE(readAll(u"WEBVTTX\n").webVtt);
  EXPECT_FALSE(readAll(u" WEBVTT\n").webVtt);
  EXPECT_FALSE(readAll(u"1\n00:00:01,000 --> 00:00:02,000\nSubRip\n").webVtt);
}

TEST(WebVttBlocks, ReadsARealisticFile) {
  const Read read = readAll(
      u"WEBVTT\r\nKind: captions\r\nLanguage: ko\r\n\r\n"
      u"STYLE\r\n::cue(.loud) { color: red }\r\n\r\n"
      u"NOTE a comment\r\nthat runs on\r\n\r\n"
      u"intro\r\n00:01.000 --> 00:04.000 align:start position:10%\r\n<v Narrator>첫 줄\r\n둘째 줄\r\n\r\n"
      u"01:00:00.000 --> 01:00:02.500\r\n&lt;done&gt;\r\n");
  ASSERT_TRUE(read.webVtt);
  const std::vector<ReadCue> expected = {{u"intro", 1, 4, u"첫 줄\n둘째 줄"}, {u"", 3600, 3602.5, u"<done>"}};
  EXPECT_EQ(read.cues, expected);
  EXPECT_EQ(read.skipped, 0u);
}

TEST(WebVttBlocks, DropsWhatBrowsersDropAndTellsWhere) {
  struct DropCase {
    const char16_t* document;
    std::size_t cues;
    std::size_t skipped;
    std::size_t firstSkippedLine;
  };
  const DropCase cases[] = {
      // A time line that does not read, the block with it.
      {u"WEBVTT\n\n00:01.000 -> 00:02.000\nnot this\n\n00:03.000 --> 00:04.000\nthis\n", 1, 1, 3},
      {u"WEBVTT\n\n00:01.00 --> 00:02.000\nnot this\n\n00:03.000 --> 00:04.000\nthis\n", 1, 1, 3},
      // Text with no time line.
      {u"WEBVTT\n\n00:01.000 --> 00:02.000\na\n\nlost text\n\n00:03.000 --> 00:04.000\nb\n", 2, 1, 6},
      // An identifier line and a second one before the time line.
      {u"WEBVTT\n\nid\nmore\n00:01.000 --> 00:02.000\nt\n", 1, 1, 3},
      // A style sheet after the first cue.
      {u"WEBVTT\n\n00:01.000 --> 00:02.000\na\n\nSTYLE\n::cue {}\n", 1, 1, 6},
      // Comments, style sheets and regions before the cues go without a word.
      {u"WEBVTT\n\nNOTE\nx\n\nREGION\nid:r\n\nSTYLE\n::cue {}\n\n00:01.000 --> 00:02.000\na\n\nNOTE end\n", 1, 0, 0},
      // A time line in the middle of a cue's text starts the next cue.
      {u"WEBVTT\n\n00:01.000 --> 00:02.000\na\n00:03.000 --> 00:04.000\nb\n", 2, 0, 0},
      // CR line ends alone, and the header running into the first cue.
      {u"WEBVTT\r00:01.000 --> 00:02.000\ra\r\r00:03.000 --> 00:04.000\rb", 2, 0, 0},
  };
  for (const DropCase& c : cases) {
    const Read read = readAll(c.document);
    SCOPED_TRACE(read.cues.size());
    EXPECT_EQ(read.cues.size(), c.cues);
    EXPECT_EQ(read.skipped, c.skipped);
    EXPECT_EQ(read.firstSkippedLine, c.firstSkippedLine);
  }
}

TEST(WebVttBlocks, ReplacesNulsInTheText) {
  const std::u16string document(u"WEBVTT\n\n00:01.000 --> 00:02.000\na\0b\n", 36);
  const Read read = readAll(document);
  ASSERT_EQ(read.cues.size(), 1u);
  EXPECT_EQ(read.cues[0].text, u"a\uFFFDb");
}

}  // namespace
}  // namespace subconv
