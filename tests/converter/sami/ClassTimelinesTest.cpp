// SPDX-License-Identifier: GPL-3.0-or-later
// Jobs on bilingual SAMI files whose classes are timed apart: each class on
// its own time line, in the combined output, one language and a file per
// language; styled steps of one line; classes that share a language.

#include "tests/converter/JobFixture.h"

#include <gtest/gtest.h>

namespace {

using subconv::SaveStatus;

std::string sami(const std::string& style, const std::string& body) {
  return "<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\n" + style + "--></STYLE>\n</HEAD>\n<BODY>\n" + body +
         "\n</BODY>\n</SAMI>\n";
}

const std::string kKoreanEnglish = ".KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }\n";

// The Korean line from 1 s to 4 s, the English one from 1.5 s to 4.2 s, each
// on sync points of its own.
const std::string kTimedApart = sami(kKoreanEnglish,
                                     "<SYNC Start=1000><P Class=KRCC>안녕\n"
                                     "<SYNC Start=1500><P Class=ENCC>Hello\n"
                                     "<SYNC Start=4000><P Class=KRCC>&nbsp;\n"
                                     "<SYNC Start=4200><P Class=ENCC>&nbsp;");
const std::string kTimedApartKorean = "1\n00:00:01,000 --> 00:00:04,000\n안녕\n\n";
const std::string kTimedApartEnglish = "1\n00:00:01,500 --> 00:00:04,200\nHello\n\n";

class ClassTimelines : public JobTest {
 protected:
  // The SubRip a job writes, or the failure's reason.
  std::string subRipOf(const std::string& document, const std::string& language = "", bool keepStyling = false) {
    subconv::SubtitleConverter converter = job("film.smi", document);
    converter.setLanguage(language);
    converter.setKeepStyling(keepStyling);
    subconv::SaveResult result = converter.save();
    if (result.status != SaveStatus::Written) return "failed: " + std::string(describeFailure(result.reason));
    return folder.read("film.srt");
  }
};

TEST_F(ClassTimelines, EachClassKeepsItsLineUntilItsOwnNextSyncPoint) {
  struct Case {
    const char* name;
    std::string document;
    std::string language;
    std::string expected;
  } cases[] = {
      // Mended: a sync point of one class ended the other's line (ko 1-1.5 s, en 1.5-4 s).
      {"combined: the lines overlap, in start order", kTimedApart, "",
       kTimedApartKorean + "2\n00:00:01,500 --> 00:00:04,200\nHello\n\n"},
      {"Korean alone", kTimedApart, "ko", kTimedApartKorean},
      {"English alone", kTimedApart, "en", kTimedApartEnglish},
      {"a &nbsp; of one class ends that class alone",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENCC>A\n<SYNC Start=2000><P Class=ENCC>&nbsp;\n"
            "<SYNC Start=3000><P Class=KRCC>&nbsp;"),
       "", "1\n00:00:01,000 --> 00:00:03,000\n가\n\n2\n00:00:01,000 --> 00:00:02,000\nA\n\n"},
      {"where classes share start and end, one cue in class order",
       sami(kKoreanEnglish,
            "<SYNC Start=500><P Class=KRCC>&nbsp;\n<SYNC Start=1000><P Class=ENCC>A\n<P Class=KRCC>가\n"
            "<SYNC Start=2000><P Class=ENCC>&nbsp;\n<P Class=KRCC>&nbsp;"),
       "", "1\n00:00:01,000 --> 00:00:02,000\nA\n가\n\n"},
      {"a paragraph without a class replaces every class",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=1500><P Class=ENCC>A\n<SYNC Start=2000><P>♪\n"
            "<SYNC Start=3000><P>&nbsp;"),
       "",
       "1\n00:00:01,000 --> 00:00:02,000\n가\n\n2\n00:00:01,500 --> 00:00:02,000\nA\n\n"
       "3\n00:00:02,000 --> 00:00:03,000\n♪\n\n"},
      {"a block without paragraphs replaces every class",
       sami(kKoreanEnglish, "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=1500><P Class=ENCC>A\n<SYNC Start=2000>"),
       "", "1\n00:00:01,000 --> 00:00:02,000\n가\n\n2\n00:00:01,500 --> 00:00:02,000\nA\n\n"},
      {"the same text at a class's next sync point goes on",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=1500><P Class=ENCC>A\n<SYNC Start=2000><P Class=KRCC>가\n"
            "<SYNC Start=2500><P Class=ENCC>B\n<SYNC Start=3000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;"),
       "ko", "1\n00:00:01,000 --> 00:00:03,000\n가\n\n"},
      {"the last line of each class lasts 4 s from its own sync point",
       sami(kKoreanEnglish, "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=2000><P Class=ENCC>A"), "",
       "1\n00:00:01,000 --> 00:00:05,000\n가\n\n2\n00:00:02,000 --> 00:00:06,000\nA\n\n"},
      {"sync points out of order are taken in time order, each class alike",
       sami(kKoreanEnglish,
            "<SYNC Start=4200><P Class=ENCC>&nbsp;\n<SYNC Start=1500><P Class=ENCC>Hello\n"
            "<SYNC Start=4000><P Class=KRCC>&nbsp;\n<SYNC Start=1000><P Class=KRCC>안녕"),
       "", kTimedApartKorean + "2\n00:00:01,500 --> 00:00:04,200\nHello\n\n"},
      {"markup before a block's first paragraph tag is a paragraph of no class",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=1500><b><P Class=ENCC>A\n<SYNC Start=3000><P>&nbsp;"),
       "ko", "1\n00:00:01,000 --> 00:00:01,500\n가\n\n"},
      {"an opener without text before a class's paragraph replaces nothing",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P><P Class=KRCC>가\n<SYNC Start=1500><P><P Class=ENCC>A\n"
            "<SYNC Start=3000><P><P Class=KRCC>&nbsp;\n<P><P Class=ENCC>&nbsp;"),
       "", "1\n00:00:01,000 --> 00:00:03,000\n가\n\n2\n00:00:01,500 --> 00:00:03,000\nA\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(subRipOf(c.document, c.language), c.expected) << c.name;
}

// Every sync point holds every class, as the common Korean fansub has them:
// the output is what it always was, byte for byte (written by the earlier
// rule, one sync point replacing all that is shown).
TEST_F(ClassTimelines, AFileWhoseClassesChangeTogetherGivesTheSameOutputAsEver) {
  const std::string document =
      "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\"><!--\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n"
      ".ENCC { Name: English; lang: en-US; }\r\n--></STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
      "<SYNC Start=1000><P Class=KRCC>하나<br>둘\r\n<SYNC Start=1000><P Class=ENCC>One<br>two\r\n<!-- a note -->\r\n"
      "<SYNC Start=2000><P Class=KRCC>하나<br>둘\r\n<P Class=ENCC>Still one\r\n"
      "<SYNC Start=3000><P Class=KRCC>&nbsp;\r\n<P Class=ENCC>&nbsp;\r\n"
      "<SYNC Start=4000><P Class=KRCC>♪\r\n<P Class=ENCC>♪\r\n<SYNC Start=5000><P Class=KRCC>♪\r\n<P Class=ENCC>♪\r\n"
      "<SYNC Start=6000><P Class=KRCC><i>셋</i>\r\n<P Class=ENCC>&nbsp;\r\n"
      "<SYNC Start=7000><P Class=KRCC>&nbsp;\r\n<P Class=ENCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n";
  EXPECT_EQ(subRipOf(document),
            "1\n00:00:01,000 --> 00:00:02,000\n하나\n둘\nOne\ntwo\n\n2\n00:00:02,000 --> 00:00:03,000\n하나\n둘\n"
            "Still one\n\n3\n00:00:04,000 --> 00:00:06,000\n♪\n♪\n\n4\n00:00:06,000 --> 00:00:07,000\n셋\n\n");
  EXPECT_EQ(subRipOf(document, "", true),
            "1\n00:00:01,000 --> 00:00:02,000\n하나\n둘\nOne\ntwo\n\n2\n00:00:02,000 --> 00:00:03,000\n하나\n둘\n"
            "Still one\n\n3\n00:00:04,000 --> 00:00:06,000\n♪\n♪\n\n4\n00:00:06,000 --> 00:00:07,000\n<i>셋</i>\n\n");
  EXPECT_EQ(subRipOf(document, "ko"),
            "1\n00:00:01,000 --> 00:00:03,000\n하나\n둘\n\n2\n00:00:04,000 --> 00:00:06,000\n♪\n\n"
            "3\n00:00:06,000 --> 00:00:07,000\n셋\n\n");
  EXPECT_EQ(subRipOf(document, "en"),
            "1\n00:00:01,000 --> 00:00:02,000\nOne\ntwo\n\n2\n00:00:02,000 --> 00:00:03,000\nStill one\n\n"
            "3\n00:00:04,000 --> 00:00:06,000\n♪\n\n");
}

TEST_F(ClassTimelines, SplitsAndCountsEachClassOnItsOwnTimeLine) {
  subconv::SubtitleConverter converter = job("film.smi", kTimedApart);
  std::vector<std::string> counts;
  for (const subconv::SamiLanguage& language : converter.languages())
    counts.push_back(language.code + " " + std::to_string(language.cues));
  EXPECT_EQ(counts, (std::vector<std::string>{"ko 1", "en 1"}));
  ASSERT_EQ(converter.saveEachLanguage().status, SaveStatus::Written);
  EXPECT_EQ(folder.read("film.ko.srt"), kTimedApartKorean);
  EXPECT_EQ(folder.read("film.en.srt"), kTimedApartEnglish);
}

// The SAMI writer, given cues of classes timed apart, changes at each sync
// point only the classes whose line ends or starts there, so the file reads
// back as the same cues, combined and by language.
TEST_F(ClassTimelines, TheSamiWriterKeepsClassesTimedApart) {
  // A SAMI text handed over as SubRip (standard input with --from srt) is
  // read by its content and written afresh, not re-timed where it stands.
  auto writtenAfresh = [](const std::string& document, double sync) {
    subconv::SubtitleConverter job(document, subconv::SubtitleTypeSubRip, subconv::SubtitleTypeSAMI, 0,
                                   vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix, sync);
    std::string written;
    EXPECT_EQ(job.render(written).status, SaveStatus::Written);
    return written;
  };
  const std::string written = writtenAfresh(kTimedApart, 1);
  EXPECT_NE(written.find("<SYNC Start=2000><P Class=KRCC>안녕\n<SYNC Start=2500><P Class=ENCC>Hello\n"
                         "<SYNC Start=5000><P Class=KRCC>&nbsp;\n<SYNC Start=5200><P Class=ENCC>&nbsp;\n"),
            std::string::npos)
      << written;
  EXPECT_EQ(subRipOf(written), "1\n00:00:02,000 --> 00:00:05,000\n안녕\n\n2\n00:00:02,500 --> 00:00:05,200\nHello\n\n");
  EXPECT_EQ(subRipOf(written, "en"), "1\n00:00:02,500 --> 00:00:05,200\nHello\n\n");

  // Overlapping lines of one class each, ending where another starts.
  const std::string chain = sami(kKoreanEnglish,
                                 "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=1500><P Class=ENCC>A\n"
                                 "<SYNC Start=2000><P Class=KRCC>나\n<SYNC Start=2500><P Class=ENCC>B\n"
                                 "<SYNC Start=3000><P Class=KRCC>&nbsp;\n<SYNC Start=3500><P Class=ENCC>&nbsp;");
  const std::string before = subRipOf(chain);
  EXPECT_EQ(subRipOf(writtenAfresh(writtenAfresh(chain, 1), -1)), before);
}

// A karaoke line: the same text at four sync points, a colour moving over it.
const std::string kKaraoke =
    sami(kKoreanEnglish,
         "<SYNC Start=1000><P Class=KRCC><font color=yellow>가</font>나다라\n<P Class=ENCC>La\n"
         "<SYNC Start=1500><P Class=KRCC>가<font color=yellow>나</font>다라\n<P Class=ENCC>La\n"
         "<SYNC Start=2000><P Class=KRCC>가나<font color=yellow>다</font>라\n<P Class=ENCC>La\n"
         "<SYNC Start=2500><P Class=KRCC>가나다<font color=yellow>라</font>\n<P Class=ENCC>La\n"
         "<SYNC Start=3000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;");

TEST_F(ClassTimelines, EachStyledStepOfALineIsItsOwnCueWhenStylingIsKept) {
  const std::string yellow = "<font color=\"#ffff00\">";
  struct Case {
    const char* name;
    std::string language;
    bool keepStyling;
    std::string expected;
  } cases[] = {
      {"plain text: one cue, as ever", "", false, "1\n00:00:01,000 --> 00:00:03,000\n가나다라\nLa\n\n"},
      {"styled: four cues", "", true,
       "1\n00:00:01,000 --> 00:00:01,500\n" + yellow + "가</font>나다라\nLa\n\n2\n00:00:01,500 --> 00:00:02,000\n가" +
           yellow + "나</font>다라\nLa\n\n3\n00:00:02,000 --> 00:00:02,500\n가나" + yellow +
           "다</font>라\nLa\n\n4\n00:00:02,500 --> 00:00:03,000\n가나다" + yellow + "라</font>\nLa\n\n"},
      {"Korean styled: four cues", "ko", true,
       "1\n00:00:01,000 --> 00:00:01,500\n" + yellow + "가</font>나다라\n\n2\n00:00:01,500 --> 00:00:02,000\n가" +
           yellow + "나</font>다라\n\n3\n00:00:02,000 --> 00:00:02,500\n가나" + yellow +
           "다</font>라\n\n4\n00:00:02,500 --> 00:00:03,000\n가나다" + yellow + "라</font>\n\n"},
      {"English styled: its line never changed", "en", true, "1\n00:00:01,000 --> 00:00:03,000\nLa\n\n"},
      {"Korean plain: one cue", "ko", false, "1\n00:00:01,000 --> 00:00:03,000\n가나다라\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(subRipOf(kKaraoke, c.language, c.keepStyling), c.expected) << c.name;

  // The cues read are those of the plain rule; the steps do not count.
  subconv::SubtitleConverter converter = job("film.smi", kKaraoke);
  EXPECT_EQ(converter.subtitles()->size(), 1u);
}

TEST_F(ClassTimelines, ClassesSharingALanguageGetAFileEachWhenTheirTagsDiffer) {
  struct Case {
    const char* name;
    std::string style;
    std::vector<std::string> files;
  } cases[] = {
      {"two lang: values",
       ".ENUKCC { lang: en-GB; }\n.ENUSCC { lang: en-US; }\n.KRCC { lang: ko-KR; }\n",
       {"film.en-GB.srt", "film.en-US.srt", "film.ko.srt"}},
      {"without lang:, a name not known is a language of its own",
       ".KRCC { lang: ko-KR; }\n",
       {"film.ko.srt", "film.enukcc.srt", "film.en.srt"}},
      {"without lang: on one of them, it goes by its name",
       ".ENUKCC { lang: en-GB; }\n.ENUSCC { Name: American; }\n.KRCC { lang: ko-KR; }\n",
       {"film.en-GB.srt", "film.enuscc.srt", "film.ko.srt"}},
      {"one lang: value for both: one file",
       ".ENUKCC { lang: en-US; }\n.ENUSCC { lang: en-US; }\n.KRCC { lang: ko; }\n",
       {"film.en.srt", "film.ko.srt"}},
  };
  for (const Case& c : cases) {
    subconv::SubtitleConverter converter =
        job("film.smi", sami(c.style,
                             "<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENUKCC>Colour\n<P Class=ENUSCC>Color\n"
                             "<SYNC Start=2000><P Class=KRCC>&nbsp;\n<P Class=ENUKCC>&nbsp;\n<P Class=ENUSCC>&nbsp;"));
    std::vector<std::string> files;
    for (const auto& output : converter.languageOutputs())
      files.push_back(output.path.substr(output.path.rfind('/') + 1));
    EXPECT_EQ(files, c.files) << c.name;
  }
  subconv::SubtitleConverter converter =
      job("film.smi", sami(cases[0].style,
                           "<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENUKCC>Colour\n<P Class=ENUSCC>Color\n"
                           "<SYNC Start=2000><P Class=KRCC>&nbsp;\n<P Class=ENUKCC>&nbsp;\n<P Class=ENUSCC>&nbsp;"));
  ASSERT_EQ(converter.saveEachLanguage().status, SaveStatus::Written);
  EXPECT_EQ(folder.read("film.en-GB.srt"), "1\n00:00:01,000 --> 00:00:02,000\nColour\n\n");
  EXPECT_EQ(folder.read("film.en-US.srt"), "1\n00:00:01,000 --> 00:00:02,000\nColor\n\n");
  EXPECT_EQ(folder.read("film.ko.srt"), "1\n00:00:01,000 --> 00:00:02,000\n가\n\n");
  // One language picked by its full value keeps that class; by its code, both.
  converter.setLanguage("en-GB");
  ASSERT_EQ(converter.save().status, SaveStatus::Written);
  EXPECT_EQ(folder.read("film.srt"), "1\n00:00:01,000 --> 00:00:02,000\nColour\n\n");
  converter.setLanguage("en");
  ASSERT_EQ(converter.save().status, SaveStatus::Written);
  EXPECT_EQ(folder.read("film.srt"), "1\n00:00:01,000 --> 00:00:02,000\nColour\nColor\n\n");
}

}  // namespace
