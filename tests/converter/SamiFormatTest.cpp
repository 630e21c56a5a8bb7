#include "JobFixture.h"
#include "kit/StringExtended.h"

#include <gtest/gtest.h>

namespace {

using subconv::SaveStatus;

// Times are in seconds. The defaulted comparison is exact on the doubles, so an expected 0.1 must
// be the very double the reader makes of 100 ms.
struct CueView {
  double start, end;
  std::string text;
  bool operator==(const CueView&) const = default;
};
// GoogleTest picks this up for its failure messages; without it a mismatch would be printed as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const CueView& cue) {
  return out << "{" << cue.start << ", " << cue.end << ", \"" << cue.text << "\"}";
}

class SamiReader : public JobTest {
 protected:
  // The body is followed by a line break and the closing tags, so those belong to the text of
  // whichever sync point comes last in the file. A refused document and an accepted one without
  // cues both return an empty vector; a test that must tell them apart has to ask the converter
  // itself.
  std::vector<CueView> cues(const std::string& body) {
    auto converter = job("in.smi", "<SAMI><BODY>\n" + body + "\n</BODY></SAMI>");
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_EQ(converter.inputType(), subconv::SubtitleTypeSAMI);
    std::vector<CueView> out;
    if (!converter.subtitles()) return out;
    for (const auto& cue : *converter.subtitles())
      out.push_back({cue.storedStart, cue.storedEnd, vq::toUTF8(cue.text())});
    return out;
  }
};

TEST_F(SamiReader, MakesOneCuePerShownTextUntilTheNextSyncPoint) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<CueView> expected;
  } cases[] = {
      {"two cues and a clearing block",
       "<SYNC Start=100><P>A\n<SYNC Start=200><P>B\n<SYNC Start=300>",
       {{0.1, 0.2, "<P>A"}, {0.2, 0.3, "<P>B"}}},
      {"same text twice is one cue", "<SYNC Start=100>A<SYNC Start=200>A<SYNC Start=300>", {{0.1, 0.3, "A"}}},
      {"same text after an empty block goes on",
       "<SYNC Start=100>A<SYNC Start=200><SYNC Start=300>A<SYNC Start=400>",
       {{0.1, 0.4, "A"}}},
      {"same text after other text is new",
       "<SYNC Start=100>A<SYNC Start=200>B<SYNC Start=300>A<SYNC Start=400>",
       {{0.1, 0.2, "A"}, {0.2, 0.3, "B"}, {0.3, 0.4, "A"}}},
      {"markup-only block is a cue", "<SYNC Start=100><P Class=KRCC><SYNC Start=200>", {{0.1, 0.2, "<P Class=KRCC>"}}},
      {"last sync point gives no cue", "<SYNC Start=100>A<SYNC Start=200>B", {{0.1, 0.2, "A"}}},
      {"case and quotes do not matter",
       "<sync start='100'>A<SyNc START=\"200\">B<SYNC sTaRt=300>",
       {{0.1, 0.2, "A"}, {0.2, 0.3, "B"}}},
      {"unreadable start keeps the text shown",
       "<SYNC Start=100>A<SYNC Start = 150>X<SYNC Start=x>Y<SYNC Start=200>",
       {{0.1, 0.2, "A"}}},
      {"comments are removed first",
       "<!-- <SYNC Start=50>hidden -->\n<SYNC Start=100>A<!--note-->B<SYNC Start=200>",
       {{0.1, 0.2, "AB"}}},
      {"unclosed comment is read",
       "<SYNC Start=100>A<!-- <SYNC Start=200>B<SYNC Start=300>",
       {{0.1, 0.2, "A<!--"}, {0.2, 0.3, "B"}}},
      {"times going back are kept",
       "<SYNC Start=500>A<SYNC Start=900>B<SYNC Start=300>C<SYNC Start=400>",
       {{0.5, 0.9, "A"}, {0.9, 0.3, "B"}, {0.3, 0.4, "C"}}},
      {"a later start moves the last cue's end when times went back",
       "<SYNC Start=500>A<SYNC Start=900><SYNC Start=300>B<SYNC Start=400>",
       {{0.5, 0.4, "A"}, {0.3, 0.4, "B"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(cues(c.body), c.expected) << c.name;
}

// Mended: bilingual files give each language a sync tag of the same start;
// read one by one, the first language became a cue of 0 ms.
TEST_F(SamiReader, SyncPointsSharingAStartFormOneBlock) {
  auto read = cues(
      "<SYNC Start=1000><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\n"
      "<SYNC Start=1000><P Class=ENCC>Hello\n"
      "<SYNC Start=2000><P Class=KRCC>&nbsp;\n"
      "<SYNC Start=2000><P Class=ENCC>&nbsp;\n"
      "<SYNC Start=3000>");
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], (CueView{1.0, 2.0, "<P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\n<P Class=ENCC>Hello"}));
  EXPECT_EQ(read[1], (CueView{2.0, 3.0, "<P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;"}));
}

// A sync tag is what makes a text acceptable, whether or not its start can be read. Without one
// the list is missing; with only unreadable ones it is present but empty, and the two must stay
// distinct.
TEST_F(SamiReader, RefusesTextWithoutSyncTagsAndAcceptsOnesWithoutTimes) {
  auto plain = job("in.smi", "<SAMI><BODY><P>no sync</BODY></SAMI>");
  EXPECT_FALSE(plain.subtitles().has_value());
  auto untimed = job("in.smi", "<SAMI><SYNC Begin=1>x<SYNC End=2>y</SAMI>");
  ASSERT_TRUE(untimed.subtitles().has_value());
  EXPECT_TRUE(untimed.subtitles()->empty());
}

class SamiWriter : public JobTest {};

TEST_F(SamiWriter, WritesHeaderSyncLinesEndMarkersAndClosing) {
  const std::string srt =
      "1\n00:00:01,000 --> 00:00:02,000\nOne\nline two\n\n"
      "2\n00:00:02,000 --> 00:00:03,500\nTwo\n\n"
      "3\n00:00:05,000 --> 00:00:06,000\nThree\n";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  auto result = convert("movie.srt", srt, options);
  ASSERT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
  EXPECT_EQ(result.outputPath, folder.file("movie.smi"));
  EXPECT_EQ(folder.read("movie.smi"),
            "<sami>\n<head>\n<title></title>\n<style><!--\np { font-family: sans-serif; text-align: center; }\n"
            "--></style>\n</head>\n<body>\n"
            "<sync start=1000>\n<p>One<br>\nline two\n"
            "<sync start=2000>\n<p>Two\n"
            "<sync start=3500>\n"
            "<sync start=5000>\n<p>Three\n"
            "<sync start=6000>\n</body>\n</sami>");
}

TEST_F(SamiWriter, KoreanInputGetsTheStyleClassAndRetimingReplacesTheInput) {
  // "가" in code page 949; detected automatically.
  const std::string smi = "<SAMI><BODY><SYNC Start=100><P>\xB0\xA1<SYNC Start=200><P>&nbsp;<SYNC Start=300></SAMI>";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.outputEncoding = 0;  // same as the input
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  options.sync = 0.1;
  auto result = convert("k.smi", smi, options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("k.smi"));
  EXPECT_EQ(folder.read("k.smi"),
            "<sami>\r\n<head>\r\n<title></title>\r\n<style><!--\r\np { font-family: sans-serif; text-align: center; "
            "}\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n--></style>\r\n</head>\r\n<body>\r\n"
            "<sync start=200>\r\n<p class=KRCC><P>\xB0\xA1\r\n"
            "<sync start=300>\r\n<p class=KRCC><P>&nbsp;\r\n"
            "<sync start=400>\r\n</body>\r\n</sami>");
}

TEST_F(SamiWriter, SameFormatWithoutOffsetWritesNothing) {
  const std::string smi = "<SAMI><SYNC Start=100>A<SYNC Start=200></SAMI>";
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.outputEncoding = vq::kEncodingUTF16LE;
  options.lineDelimiter = subconv::LineDelimiterTypeWindows;
  auto result = convert("same.smi", smi, options);
  EXPECT_EQ(result.status, SaveStatus::Unchanged);
  EXPECT_EQ(folder.read("same.smi"), smi);
}

TEST_F(SamiWriter, SamiExtensionGetsANewFileBeside) {
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.sync = -0.05;
  auto result = convert("film.sami", "<SYNC Start=100>A<SYNC Start=200>", options);
  ASSERT_EQ(result.status, SaveStatus::Written);
  EXPECT_EQ(result.outputPath, folder.file("film.smi"));
  EXPECT_NE(folder.read("film.smi").find("<sync start=50>\n<p>A\n<sync start=150>"), std::string::npos);
}

TEST_F(SamiWriter, NoCueMeansNoFileAndAClearReason) {
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  // The end time cannot be read, so the only entry yields no cue. That must be reported as a
  // failure and leave no empty document behind.
  const std::string srt = "\n\n1\n00:00:01,000 --> bad\nx\n";
  auto result = convert("none.srt", srt, options);
  EXPECT_EQ(result.status, SaveStatus::Failed);
  EXPECT_EQ(result.reason, subconv::FailureReason::NoSubtitles);
  EXPECT_FALSE(folder.exists("none.smi"));
}

}  // namespace
