#include "converter/sami/SamiRetiming.h"
#include "kit/FileIO.h"
#include "kit/StringExtended.h"
#include "kit/TextEncoding.h"
#include "tests/converter/JobFixture.h"

#include <gtest/gtest.h>

namespace {

using subconv::SaveStatus;

std::u16string units(const std::string& text) { return std::u16string(vq::view(icu::UnicodeString::fromUTF8(text))); }

std::string utf8(std::u16string_view text) { return vq::toUTF8(vq::makeString(text)); }

// Mended: re-timing a SAMI in place replaced its title, style sheet and
// classes by our own header.
TEST(SamiRetiming, ChangesOnlyTheTimes) {
  const std::string header =
      "\xEF\xBB\xBF<SAMI>\r\n<HEAD>\r\n<TITLE>Film</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
      "P { margin-left: 8pt; }\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n.ENCC { Name: English; lang: en-US; }\r\n"
      "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n";
  struct Case {
    const char* name;
    std::string body;
    double offset;
    std::string expected;  // empty: refused, a time would lie past 99:59:59.999
  } cases[] = {
      {"later", "<SYNC Start=1000><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\r\n<SYNC Start=2000><P Class=KRCC>&nbsp;\r\n",
       1.5, "<SYNC Start=2500><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\r\n<SYNC Start=3500><P Class=KRCC>&nbsp;\r\n"},
      {"earlier, pinned at 0", "<SYNC Start=1000>a<SYNC Start=3000>b<sync start=5000>", -2.25,
       "<SYNC Start=0>a<SYNC Start=750>b<sync start=2750>"},
      {"quotes, spaces and other attributes stay", "<SYNC Start = \" 1000 \" End=9 >a<Sync START='20'>", 1,
       "<SYNC Start = \" 2000 \" End=9 >a<Sync START='1020'>"},
      {"comments and what they hold stay", "<!-- <SYNC Start=100> -->\r\n<SYNC Start=100><!--x-->a", 1,
       "<!-- <SYNC Start=100> -->\r\n<SYNC Start=1100><!--x-->a"},
      {"an unclosed comment hides nothing, as when reading", "<SYNC Start=100>a<!-- <SYNC Start=200>b", 1,
       "<SYNC Start=1100>a<!-- <SYNC Start=1200>b"},
      {"digits read across a comment keep the comment", "<SYNC Start=1<!--c-->000>a", 1, "<SYNC Start=2000<!--c-->>a"},
      {"a comment after the last sync point", "<SYNC Start=100>a<SYNC Start=200>b<!-- end -->", 1,
       "<SYNC Start=1100>a<SYNC Start=1200>b<!-- end -->"},
      {"sync points on both sides of the last comment", "<SYNC Start=100>a<!--x--><SYNC Start=200>b<SYNC Start=300>", 1,
       "<SYNC Start=1100>a<!--x--><SYNC Start=1200>b<SYNC Start=1300>"},
      {"a comment closing inside the first sync tag after it", "<!--x--><SYNC Start=1<!--y-->00>a<SYNC Start=5>b", 1,
       "<!--x--><SYNC Start=1100<!--y-->>a<SYNC Start=1005>b"},
      {"unreadable starts stay", "<SYNC Start=x>a<SYNC Begin=5>b<SYNC Start=7>", 1,
       "<SYNC Start=x>a<SYNC Begin=5>b<SYNC Start=1007>"},
      {"digits of other scripts", "<SYNC Start=\xD9\xA1\xD9\xA0\xD9\xA0\xD9\xA0>a", 1, "<SYNC Start=2000>a"},
      // Mended: a later offset pinned the times at 99:59:59.999 without a word.
      {"an offset past 99:59:59.999 is refused", "<SYNC Start=1000>a<SYNC Start=359999000>b", 5, ""},
      {"an infinite offset", "<SYNC Start=1000>a", 1e308 * 10, ""},
      {"an earlier offset leaves a late time in range", "<SYNC Start=1000>a<SYNC Start=359999999>b", -1,
       "<SYNC Start=0>a<SYNC Start=359998999>b"},
      {"no sync tag", "<P>nothing timed", 1, "<P>nothing timed"},
  };
  for (const Case& c : cases) {
    const std::string trailer = "</BODY>\r\n</SAMI>\r\n";
    const auto retimed = subconv::retimedSAMIDocument(units(header + c.body + trailer), c.offset);
    if (c.expected.empty()) {
      EXPECT_FALSE(retimed) << c.name;
      continue;
    }
    ASSERT_TRUE(retimed) << c.name;
    EXPECT_EQ(utf8(*retimed), header + c.expected + trailer) << c.name;
  }
}

class SamiRetimingReadBack : public JobTest {};

// What the re-timed document reads as is what the original reads as, shifted.
TEST_F(SamiRetimingReadBack, ReadsAsTheOriginalShifted) {
  auto bytes = vq::readFileBytes(std::string(SUBCONV_TEST_DATA) + "/golden/bilingual-cp949.smi");
  ASSERT_TRUE(bytes);
  for (double offset : {0.0, 1.25, -0.5, 3600.0}) {
    auto original = job("original.smi", *bytes, {subconv::SubtitleTypeSubRip, 0, 0, {}, offset});
    ASSERT_TRUE(original.subtitles());
    auto text = vq::decodeBytes(*bytes, original.inputEncoding());
    ASSERT_TRUE(text);
    std::u16string retimed = subconv::retimedSAMIDocument(vq::view(*text), offset).value();
    auto again = job("again.smi", "<SYNC Start=0>");
    ASSERT_TRUE(again.loadingWithSAMI(vq::makeString(retimed)));
    ASSERT_EQ(again.subtitles()->size(), original.subtitles()->size()) << offset;
    for (size_t i = 0; i < again.subtitles()->size(); ++i) {
      const auto& expected = (*original.subtitles())[i];
      const auto& actual = (*again.subtitles())[i];
      EXPECT_DOUBLE_EQ(actual.start(0), expected.start(offset)) << offset << " #" << i;
      EXPECT_DOUBLE_EQ(actual.end(0), expected.end(offset)) << offset << " #" << i;
      EXPECT_EQ(actual.plain(), expected.plain()) << offset << " #" << i;
    }
  }
}

// A bilingual Korean film as real files have it: title, style sheet with
// classes, comments, Windows line ends, a bare end marker. `start` is added
// to every sync time, in milliseconds.
std::string bilingualFilm(int start) {
  auto at = [start](int ms) { return std::to_string(ms + start); };
  return "<SAMI>\r\n<HEAD>\r\n<TITLE>\xEC\x98\x81\xED\x99\x94 Film</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
         "P { margin-left: 8pt; font-size: 20pt; }\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n"
         ".ENCC { Name: English; lang: en-US; }\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
         "<!-- timing by hand; <SYNC Start=5> stays -->\r\n"
         "<SYNC Start=" +
         at(1000) +
         "><P Class=KRCC>\xEC\x95\x88\xEB\x85\x95\r\n"
         "<SYNC Start=" +
         at(1000) +
         "><P Class=ENCC>Hello\r\n"
         "<SYNC Start=" +
         at(2500) +
         "><P Class=KRCC>&nbsp;\r\n"
         "<Sync start = \"" +
         at(3000) +
         "\"><P Class=KRCC>\xEB\x98\x90<br>\xEB\xB4\x90\xEC\x9A\x94 <!-- note -->\r\n"
         "<SYNC Start=" +
         at(4000) + ">\r\n</BODY>\r\n</SAMI>\r\n";
}

std::string encoded(const std::string& utf8, subconv::StringEncoding encoding) {
  auto bytes = vq::encodeText(icu::UnicodeString::fromUTF8(utf8), encoding);
  EXPECT_TRUE(bytes) << encoding;
  return bytes.value_or("");
}

class SamiRetimingJob : public JobTest {};

// Mended: re-timing a SAMI in place wrote it afresh from its cues, so its
// title, style sheet, classes, comments, line ends, encoding and byte-order
// mark were lost. A file job and a job on the same bytes in memory write
// back only the moved times, whatever output encoding and line ends are asked.
TEST_F(SamiRetimingJob, WritesBackOnlyTheTimesInTheInputsEncodingAndMark) {
  const std::string utf16Mark = "\xFF\xFE";
  const std::string utf8Mark = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string before;
    double offset;
    std::string after;
    subconv::StringEncoding inputEncoding = 0;
  } cases[] = {
      {"code page 949", encoded(bilingualFilm(0), vq::kEncodingDOSKorean), 1.5,
       encoded(bilingualFilm(1500), vq::kEncodingDOSKorean)},
      {"UTF-16LE with its mark", utf16Mark + encoded(bilingualFilm(0), vq::kEncodingUTF16LE), -0.25,
       utf16Mark + encoded(bilingualFilm(-250), vq::kEncodingUTF16LE)},
      {"UTF-8 with its mark", utf8Mark + bilingualFilm(0), 60, utf8Mark + bilingualFilm(60000)},
      {"UTF-16LE chosen for a file without a mark gains none", encoded(bilingualFilm(0), vq::kEncodingUTF16LE), 1,
       encoded(bilingualFilm(1000), vq::kEncodingUTF16LE), vq::kEncodingUTF16LE},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.outputType = subconv::SubtitleTypeSAMI;
    options.sync = c.offset;
    options.inputEncoding = c.inputEncoding;
    options.outputEncoding = vq::kEncodingUTF32BE;  // ignored: the file keeps its own
    options.lineDelimiter = subconv::LineDelimiterTypeUnix;
    auto result = convert("film.smi", c.before, options);
    ASSERT_EQ(result.status, SaveStatus::Written) << c.name << ": " << subconv::describeFailure(result.reason);
    EXPECT_EQ(result.outputPath, folder.file("film.smi")) << c.name;
    EXPECT_EQ(folder.read("film.smi"), c.after) << c.name;

    subconv::SubtitleConverter memory(std::string_view(c.before), subconv::SubtitleTypeSAMI, options.outputType,
                                      options.inputEncoding, options.outputEncoding, options.lineDelimiter,
                                      options.sync);
    std::string rendered;
    ASSERT_EQ(memory.render(rendered).status, SaveStatus::Written) << c.name;
    EXPECT_EQ(rendered, c.after) << c.name;
  }
}

// A ".sami" input is not replaced: its re-timed bytes go beside it, as the
// writer's output would.
TEST_F(SamiRetimingJob, ASamiExtensionKeepsItsInputAndGetsTheRetimedBytesBeside) {
  const std::string before = encoded(bilingualFilm(0), vq::kEncodingDOSKorean);
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.sync = 2;
  auto result = convert("film.sami", before, options);
  ASSERT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
  EXPECT_EQ(result.outputPath, folder.file("film.smi"));
  EXPECT_EQ(folder.read("film.sami"), before);
  EXPECT_EQ(folder.read("film.smi"), encoded(bilingualFilm(2000), vq::kEncodingDOSKorean));
}

}  // namespace

// Only mixed line ends keep a second copy of the text for re-timing; the
// others are written back from the joined text. Every kind comes back as
// it was, in both formats.
TEST_F(SamiRetimingJob, EveryKindOfLineEndComesBackAsItWas) {
  // `end` between the lines, `other` after the first cue's time line.
  auto sami = [](const std::string& end, const std::string& other, int start) {
    return "<SAMI>" + end + "<BODY>" + end + "<SYNC Start=" + std::to_string(1000 + start) + "><P>a" + other + "b" +
           end + "<SYNC Start=" + std::to_string(2000 + start) + "><P>&nbsp;" + end + "</BODY></SAMI>" + end;
  };
  auto subRip = [](const std::string& end, const std::string& other, const char* first, const char* second) {
    return "1" + end + first + " --> " + second + other + "a" + end + "b" + end + end;
  };
  struct Case {
    const char* name;
    std::string end;
    std::string other;
  } cases[] = {
      {"Windows", "\r\n", "\r\n"},
      {"Unix", "\n", "\n"},
      {"mixed", "\r\n", "\n"},
      {"Windows with a lone carriage return", "\r\n", "\r\r\n"},
      {"Unix with a lone carriage return", "\n", "\r\n\r"},
  };
  for (const Case& c : cases) {
    JobOptions options;
    options.outputType = subconv::SubtitleTypeSAMI;
    options.sync = 1;
    auto result = convert("film.smi", sami(c.end, c.other, 0), options);
    ASSERT_EQ(result.status, SaveStatus::Written) << c.name;
    EXPECT_EQ(folder.read("film.smi"), sami(c.end, c.other, 1000)) << c.name;

    options.outputType = subconv::SubtitleTypeSubRip;
    result = convert("film.srt", subRip(c.end, c.other, "00:00:01,000", "00:00:02,000"), options);
    ASSERT_EQ(result.status, SaveStatus::Written) << c.name;
    EXPECT_EQ(folder.read("film.srt"), subRip(c.end, c.other, "00:00:02,000", "00:00:03,000")) << c.name;
  }
}
