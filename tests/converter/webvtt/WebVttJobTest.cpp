// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion job reading and writing WebVTT: whole documents in and
// out, byte for byte, and the cues they carry across formats.

#include "converter/SubtitleConverter.h"
#include "converter/webvtt/WebVttCueText.h"
#include "kit/StringExtended.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace subconv {
namespace {

using testsupport::TemporaryFolder;

struct Rendered {
  SaveResult result;
  std::string document;
};

Rendered render(std::string_view input, SubtitleType from, SubtitleType to, bool keepStyling = false,
                double offset = 0) {
  SubtitleConverter job(input, from, to, 0, vq::kEncodingUTF8, LineDelimiterTypeUnix, offset);
  job.setKeepStyling(keepStyling);
  Rendered rendered;
  rendered.result = job.render(rendered.document);
  return rendered;
}

// start, end (to the millisecond) and plain text of every cue a reader takes.
struct Cue {
  long long start;
  long long end;
  std::string text;
  bool operator==(const Cue&) const = default;
};

// A WebVTT cue is taken with its style tags (its text, not its plain
// text), which a SubRip cue's text holds as they are.
std::vector<Cue> cuesOf(std::string_view input, SubtitleType from) {
  SubtitleConverter job(input, from, SubtitleTypeSubRip, 0, vq::kEncodingUTF8, LineDelimiterTypeUnix, 0);
  std::vector<Cue> cues;
  if (!job.subtitles()) return cues;
  for (const Subtitle& cue : *job.subtitles()) {
    std::string text;
    const std::u16string unescaped = webVttUnescaped(cue.textView());
    (cue.type == SubtitleTypeWebVTT ? icu::UnicodeString(unescaped.data(), static_cast<int32_t>(unescaped.size()))
                                    : cue.plain())
        .toUTF8String(text);
    if (text.empty()) continue;
    cues.push_back({std::llround(cue.storedStart * 1000), std::llround(cue.storedEnd * 1000), text});
  }
  return cues;
}

const char* const kSubRip =
    "1\n00:00:01,000 --> 00:00:02,500\nTom & Jerry <3\n\n"
    "2\n00:00:03,000 --> 00:00:04,000\n<i>two</i> lines\n-->\n\n";

TEST(WebVttJob, WritesSubRipAsWebVtt) {
  const Rendered rendered = render(kSubRip, SubtitleTypeSubRip, SubtitleTypeWebVTT);
  ASSERT_EQ(rendered.result.status, SaveStatus::Written);
  EXPECT_EQ(rendered.document,
            "WEBVTT\n\n"
            "00:00:01.000 --> 00:00:02.500\nTom &amp; Jerry &lt;3\n\n"
            "00:00:03.000 --> 00:00:04.000\n<i>two</i> lines\n--&gt;\n\n");
}

TEST(WebVttJob, WritesHoursPastAHundred) {
  // Our other formats stop short of 100 hours; re-timing a WebVTT file does not.
  const char* const webVtt = "WEBVTT\n\n99:59:59.500 --> 100:00:00.000\nlate\n";
  const Rendered rendered = render(webVtt, SubtitleTypeWebVTT, SubtitleTypeWebVTT, false, 1);
  ASSERT_EQ(rendered.result.status, SaveStatus::Written);
  EXPECT_EQ(rendered.document, "WEBVTT\n\n100:00:00.500 --> 100:00:01.000\nlate\n");
  EXPECT_EQ(cuesOf(rendered.document, SubtitleTypeWebVTT), (std::vector<Cue>{{360000500, 360001000, "late"}}));
}

TEST(WebVttJob, ReadsWebVttIntoSubRip) {
  const char* const webVtt =
      "\xEF\xBB\xBFWEBVTT\r\nKind: captions\r\n\r\n"
      "NOTE made by hand\r\n\r\n"
      "STYLE\r\n::cue(.k) { color: yellow }\r\n\r\n"
      "intro\r\n00:01.000 --> 00:02.000 align:start position:10%\r\n<v Narrator>첫 <c.k>줄</c>\r\n\r\n"
      "00:00:03.000 --> 00:00:04.000\r\n<i>a</i> &amp; <00:00:03.500>b\r\n\r\n"
      "lost\r\n\r\n";
  const Rendered plain = render(webVtt, SubtitleTypeNone, SubtitleTypeSubRip);
  ASSERT_EQ(plain.result.status, SaveStatus::Written);
  EXPECT_EQ(plain.document, "1\n00:00:01,000 --> 00:00:02,000\n첫 줄\n\n2\n00:00:03,000 --> 00:00:04,000\na & b\n\n");
  // The text block no time line reads is told, by its line.
  ASSERT_EQ(plain.result.warnings.size(), 1u);
  EXPECT_EQ(plain.result.warnings[0].kind, WarningKind::UnreadableBlocks);
  EXPECT_EQ(plain.result.warnings[0].first, 16u);
  const Rendered styled = render(webVtt, SubtitleTypeNone, SubtitleTypeSubRip, true);
  EXPECT_EQ(styled.document,
            "1\n00:00:01,000 --> 00:00:02,000\n첫 줄\n\n2\n00:00:03,000 --> 00:00:04,000\n<i>a</i> & b\n\n");
}

TEST(WebVttJob, KeepsItsStyleTagsInSamiOnlyWhenAsked) {
  const char* const webVtt = "WEBVTT\n\n00:01.000 --> 00:02.000\n<i>a</i> &lt;3 &lt;b&gt; <v X>c\n";
  const Rendered plain = render(webVtt, SubtitleTypeWebVTT, SubtitleTypeSAMI);
  ASSERT_EQ(plain.result.status, SaveStatus::Written);
  EXPECT_NE(plain.document.find("<P>a &lt;3 &lt;b&gt; c"), std::string::npos) << plain.document;
  EXPECT_EQ(plain.document.find("<i>"), std::string::npos) << plain.document;
  const Rendered styled = render(webVtt, SubtitleTypeWebVTT, SubtitleTypeSAMI, true);
  EXPECT_NE(styled.document.find("<P><i>a</i> &lt;3 &lt;b&gt; c"), std::string::npos) << styled.document;
}

TEST(WebVttJob, KeepsSamiStylingAsTagsAndColourClasses) {
  const char* const sami =
      "<SAMI><BODY>\n"
      "<SYNC Start=1000><P Class=KRCC><font color=\"#ff0000\">빨강</font> <b>굵게</b>\n"
      "<SYNC Start=2000><P Class=KRCC>&nbsp;\n"
      "</BODY></SAMI>\n";
  const Rendered styled = render(sami, SubtitleTypeSAMI, SubtitleTypeWebVTT, true);
  ASSERT_EQ(styled.result.status, SaveStatus::Written);
  EXPECT_EQ(styled.document,
            "WEBVTT\n\nSTYLE\n::cue(.colour-ff0000) { color: #ff0000 }\n\n"
            "00:00:01.000 --> 00:00:02.000\n<c.colour-ff0000>빨강</c> <b>굵게</b>\n\n");
  const Rendered plain = render(sami, SubtitleTypeSAMI, SubtitleTypeWebVTT);
  EXPECT_EQ(plain.document, "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n빨강 굵게\n\n");
}

TEST(WebVttJob, TellsEachLanguageOfABilingualSamiFile) {
  const char* const bilingual =
      "<SAMI><HEAD><STYLE TYPE=\"text/css\"><!--\n.KRCC { Name: Korean; lang: ko-KR; }\n"
      ".ENCC { Name: English; lang: en-US; }\n--></STYLE></HEAD><BODY>\n"
      "<SYNC Start=1000><P Class=KRCC>가<br>나\n<P Class=ENCC><i>A</i>\n"
      "<SYNC Start=2000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;\n"
      "<SYNC Start=3000><P>no class\n"
      "<SYNC Start=4000><P>&nbsp;\n</BODY></SAMI>\n";
  // Each language's lines in a span, styled or not; a line of no class
  // belongs to every language and tells none.
  const Rendered plain = render(bilingual, SubtitleTypeSAMI, SubtitleTypeWebVTT);
  ASSERT_EQ(plain.result.status, SaveStatus::Written);
  EXPECT_EQ(plain.document,
            "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<lang ko>가\n나</lang>\n<lang en>A</lang>\n\n"
            "00:00:03.000 --> 00:00:04.000\nno class\n\n");
  const Rendered styled = render(bilingual, SubtitleTypeSAMI, SubtitleTypeWebVTT, true);
  EXPECT_EQ(styled.document,
            "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n<lang ko>가\n나</lang>\n<lang en><i>A</i></lang>\n\n"
            "00:00:03.000 --> 00:00:04.000\nno class\n\n");
  // The spans are the text's language only: read back, the lines are the
  // SubRip output's.
  const Rendered subRip = render(bilingual, SubtitleTypeSAMI, SubtitleTypeSubRip);
  EXPECT_EQ(cuesOf(plain.document, SubtitleTypeWebVTT), cuesOf(subRip.document, SubtitleTypeSubRip));
}

TEST(WebVttJob, RoundTripsKeepTheCues) {
  const char* const sami =
      "<SAMI><BODY>\n"
      "<SYNC Start=1000><P Class=KRCC>하나<br>둘 &amp; 셋\n"
      "<SYNC Start=2500><P Class=KRCC>&nbsp;\n"
      "<SYNC Start=3000><P Class=KRCC>a &lt; b\n"
      "<SYNC Start=4000><P Class=KRCC>&nbsp;\n"
      "</BODY></SAMI>\n";
  struct Trip {
    const char* input;
    SubtitleType format;
  };
  for (const Trip& trip : {Trip{sami, SubtitleTypeSAMI}, Trip{kSubRip, SubtitleTypeSubRip}}) {
    const Rendered there = render(trip.input, trip.format, SubtitleTypeWebVTT);
    ASSERT_EQ(there.result.status, SaveStatus::Written);
    const Rendered back = render(there.document, SubtitleTypeWebVTT, trip.format, true);
    ASSERT_EQ(back.result.status, SaveStatus::Written);
    EXPECT_EQ(cuesOf(back.document, trip.format), cuesOf(trip.input, trip.format));
    EXPECT_EQ(cuesOf(there.document, SubtitleTypeWebVTT), cuesOf(trip.input, trip.format));
  }
}

TEST(WebVttJob, RetimingInPlaceChangesOnlyTheTimes) {
  TemporaryFolder folder;
  const std::string path =
      folder.write("film.vtt",
                   "WEBVTT\r\n\r\nNOTE kept\r\n\r\nfirst\r\n00:00.500 --> 00:01.000 line:0\r\ngone\r\n\r\n"
                   "00:02.000 --> 00:03.000\r\n<v A>kept &amp; all\r\n\r\n59:59.000 --> 01:00:01.000\r\nan hour\r\n");
  SubtitleConverter job(path, SubtitleTypeWebVTT, 0, 0, LineDelimiterType::Default, -1.5);
  const SaveResult result = job.save();
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, path);
  EXPECT_EQ(folder.read("film.vtt"),
            "WEBVTT\r\n\r\nNOTE kept\r\n\r\n"
            "00:00.500 --> 00:01.500\r\n<v A>kept &amp; all\r\n\r\n59:57.500 --> 00:59:59.500\r\nan hour\r\n");
  ASSERT_FALSE(result.warnings.empty());
  EXPECT_EQ(result.warnings[0].kind, WarningKind::CuesBeforeZero);
  EXPECT_EQ(result.warnings[0].first, 1u);
}

}  // namespace
}  // namespace subconv
