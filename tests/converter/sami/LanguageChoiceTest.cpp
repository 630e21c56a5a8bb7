// SPDX-License-Identifier: GPL-3.0-or-later
// Jobs on small bilingual SAMI files: one language, a file per language, and
// what stays as it was.

#include "tests/converter/JobFixture.h"

#include <gtest/gtest.h>

namespace {

using subconv::FailureReason;
using subconv::SaveStatus;

std::string sami(const std::string& style, const std::string& body) {
  return "<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\nP { margin: 0; }\n" + style +
         "--></STYLE>\n</HEAD>\n<BODY>\n" + body + "\n</BODY>\n</SAMI>\n";
}

const std::string kKoreanEnglish = ".KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }\n";

// Korean and English, the Korean line going on while the English one
// changes; the English absent from the last cue.
const std::string kTwoLanguages = sami(kKoreanEnglish,
                                       "<SYNC Start=1000><P Class=KRCC>하나\n<P Class=ENCC>One\n"
                                       "<SYNC Start=2000><P Class=KRCC>하나\n<P Class=ENCC>Still one\n"
                                       "<SYNC Start=3000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;\n"
                                       "<SYNC Start=4000><P Class=KRCC>둘\n"
                                       "<SYNC Start=5000><P Class=KRCC>&nbsp;");

// Each language at its own sync point of the same time, as many files have
// them, and a third language.
const std::string kThreeLanguages =
    sami(kKoreanEnglish + ".JPCC { Name: Japanese; lang: ja-JP; }\n",
         "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=1000><P Class=ENCC>A\n<SYNC Start=1000><P Class=JPCC>あ\n"
         "<SYNC Start=2000><P Class=KRCC>&nbsp;\n<SYNC Start=2000><P Class=ENCC>&nbsp;\n"
         "<SYNC Start=2000><P Class=JPCC>&nbsp;");

class LanguageChoice : public JobTest {
 protected:
  // The SubRip a job writes for `language`, or the failure's reason text.
  std::string subRipIn(const std::string& document, const std::string& language, bool keepStyling = false) {
    subconv::SubtitleConverter converter = job("film.smi", document);
    converter.setLanguage(language);
    converter.setKeepStyling(keepStyling);
    subconv::SaveResult result = converter.save();
    if (result.status != SaveStatus::Written)
      return "failed: " + std::string(subconv::describeFailure(result.reason)) + " (" + result.detail + ")";
    return folder.read("film.srt");
  }
};

TEST_F(LanguageChoice, KeepsTheParagraphsOfOneLanguage) {
  struct Case {
    const char* name;
    std::string document;
    std::string language;
    std::string expected;
  } cases[] = {
      {"all together, as before", kTwoLanguages, "",
       "1\n00:00:01,000 --> 00:00:02,000\n하나\nOne\n\n2\n00:00:02,000 --> 00:00:03,000\n하나\nStill one\n\n"
       "3\n00:00:04,000 --> 00:00:05,000\n둘"},
      {"Korean by its code: the line going on is one cue", kTwoLanguages, "ko",
       "1\n00:00:01,000 --> 00:00:03,000\n하나\n\n2\n00:00:04,000 --> 00:00:05,000\n둘"},
      {"English: absent from the last cue", kTwoLanguages, "en",
       "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:02,000 --> 00:00:03,000\nStill one"},
      {"by class name, any case", kTwoLanguages, "encc",
       "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:02,000 --> 00:00:03,000\nStill one"},
      {"by a lang: value", kTwoLanguages, "KO-kr",
       "1\n00:00:01,000 --> 00:00:03,000\n하나\n\n2\n00:00:04,000 --> 00:00:05,000\n둘"},
      {"three languages, each at its own sync point", kThreeLanguages, "ja", "1\n00:00:01,000 --> 00:00:02,000\nあ"},
      {"three languages together", kThreeLanguages, "", "1\n00:00:01,000 --> 00:00:02,000\n가\nA\nあ"},
      {"a class missing from the style sheet is guessed from its name",
       sami(".KRCC { lang: ko-KR; }\n", "<SYNC Start=1000><P Class=KRCC>가\n<P Class=JACC>あ\n<SYNC Start=2000>&nbsp;"),
       "ja", "1\n00:00:01,000 --> 00:00:02,000\nあ"},
      {"a class name keeps that class alone, declared or not",
       sami(".KRCC { lang: ko-KR; }\n", "<SYNC Start=1000><P Class=KRCC>가\n<P Class=KOCC>나\n<SYNC Start=2000>&nbsp;"),
       "kocc", "1\n00:00:01,000 --> 00:00:02,000\n나"},
      {"a language keeps all of its classes",
       sami(".KRCC { lang: ko-KR; }\n", "<SYNC Start=1000><P Class=KRCC>가\n<P Class=KOCC>나\n<SYNC Start=2000>&nbsp;"),
       "ko", "1\n00:00:01,000 --> 00:00:02,000\n가\n나"},
      {"an unknown class is its own language",
       sami("", "<SYNC Start=1000><P Class=SUBTTL>x\n<P Class=KRCC>가\n<SYNC Start=2000>&nbsp;"), "subttl",
       "1\n00:00:01,000 --> 00:00:02,000\nx"},
      {"a paragraph without a class belongs to every language",
       sami(kKoreanEnglish, "<SYNC Start=1000><P>♪\n<P Class=KRCC>가\n<P Class=ENCC>A\n<SYNC Start=2000><P>&nbsp;"),
       "en", "1\n00:00:01,000 --> 00:00:02,000\n♪\nA"},
      {"lang: in another case picks the same",
       sami(".KOREAN { LANG: ko-KR; }\n.ENGLISH { Lang: EN-US; }\n",
            "<SYNC Start=1000><P Class=korean>가\n<P Class=english>A\n<SYNC Start=2000>&nbsp;"),
       "ko", "1\n00:00:01,000 --> 00:00:02,000\n가"},
      // Mended: the English line joined the Korean cue before it and was lost.
      {"the same text in another language right after is that language's line",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P Class=KRCC>♪\n<SYNC Start=3000><P Class=ENCC>♪\n<SYNC Start=5000>&nbsp;"),
       "en", "1\n00:00:03,000 --> 00:00:05,000\n♪"},
      {"the same text in one language goes on as one cue",
       sami(kKoreanEnglish,
            "<SYNC Start=1000><P Class=KRCC>♪\n<SYNC Start=3000><P class=krcc>♪\n<SYNC Start=5000>&nbsp;"),
       "ko", "1\n00:00:01,000 --> 00:00:05,000\n♪"},
      {"a file that names no language is in any", sami("", "<SYNC Start=1000><P>가\n<SYNC Start=2000>&nbsp;"), "en",
       "1\n00:00:01,000 --> 00:00:02,000\n가"},
  };
  for (const Case& c : cases) EXPECT_EQ(subRipIn(c.document, c.language), std::string(c.expected) + "\n\n") << c.name;
}

TEST_F(LanguageChoice, ALanguageNotInTheFileFailsItAndSaysWhichItHas) {
  EXPECT_EQ(subRipIn(kTwoLanguages, "ja"), "failed: the language is not in the file (it has ko, en)");
  // Declared, but no paragraph in it and none without a class.
  EXPECT_EQ(subRipIn(sami(kKoreanEnglish, "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=2000>&nbsp;"), "en"),
            "failed: the language is not in the file (it has ko)");
  // Declared and never named by a paragraph.
  EXPECT_EQ(subRipIn(sami(".KRCC { lang: ko-KR; }\n", "<SYNC Start=1000><P>가\n<SYNC Start=2000>&nbsp;"), "en"),
            "failed: the language is not in the file (it has ko)");
  EXPECT_FALSE(folder.exists("film.srt"));
}

TEST_F(LanguageChoice, ListsTheLanguagesWithTheirClassesAndCues) {
  subconv::SubtitleConverter converter =
      job("film.smi", sami(kKoreanEnglish + ".KOCC { Name: Korean too; }\n",
                           "<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENCC>A\n<SYNC Start=2000><P Class=KOCC>나\n"
                           "<P Class=XXCC>x\n<SYNC Start=3000>&nbsp;"));
  std::vector<std::string> lines;
  for (const subconv::SamiLanguage& language : converter.languages()) {
    std::string classes;
    for (const std::string& name : language.classes) classes += (classes.empty() ? "" : "+") + name;
    lines.push_back(language.code + " " + classes + " " + language.displayName + " " + std::to_string(language.cues) +
                    (language.used ? "" : " unused"));
  }
  // The two Korean classes in use carry different tags
  // (a lang: value, a class name), so they are listed apart, each under its
  // tag, as --split-languages writes them.
  EXPECT_EQ(lines, (std::vector<std::string>{"ko-KR KRCC Korean 1", "KOCC KOCC Korean too 1", "en ENCC English 1",
                                             "XXCC XXCC  1"}));
}

TEST_F(LanguageChoice, SplitsIntoAFilePerLanguageNamedForPlayers) {
  subconv::SubtitleConverter converter = job("film.smi", kThreeLanguages);
  std::vector<std::string> paths;
  for (const auto& output : converter.languageOutputs()) paths.push_back(output.path);
  EXPECT_EQ(paths, (std::vector<std::string>{folder.file("film.ko.srt"), folder.file("film.en.srt"),
                                             folder.file("film.ja.srt")}));
  subconv::SaveResult result = converter.saveEachLanguage();
  ASSERT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
  EXPECT_EQ(result.languageOutputPaths, paths);
  EXPECT_EQ(folder.read("film.ko.srt"), "1\n00:00:01,000 --> 00:00:02,000\n가\n\n");
  EXPECT_EQ(folder.read("film.en.srt"), "1\n00:00:01,000 --> 00:00:02,000\nA\n\n");
  EXPECT_EQ(folder.read("film.ja.srt"), "1\n00:00:01,000 --> 00:00:02,000\nあ\n\n");
  EXPECT_FALSE(folder.exists("film.srt"));
}

TEST_F(LanguageChoice, AFileWithOneLanguageIsSplitUnderItsUsualName) {
  struct Case {
    const char* name;
    std::string document;
  } cases[] = {
      {"one class used, two declared",
       sami(kKoreanEnglish, "<SYNC Start=1000><P Class=KRCC>가\n<SYNC Start=2000><P Class=KRCC>&nbsp;")},
      {"no class at all", sami("", "<SYNC Start=1000><P>가\n<SYNC Start=2000><P>&nbsp;")},
  };
  for (const Case& c : cases) {
    subconv::SubtitleConverter converter = job("one.smi", c.document);
    EXPECT_TRUE(converter.languageOutputs().empty()) << c.name;
    subconv::SaveResult result = converter.saveEachLanguage();
    EXPECT_EQ(result.status, SaveStatus::Written) << c.name;
    EXPECT_EQ(folder.read("one.srt"), "1\n00:00:01,000 --> 00:00:02,000\n가\n\n") << c.name;
    EXPECT_EQ(folder.entryCount(), 2u) << c.name;
  }
}

TEST_F(LanguageChoice, ARefusedFileStopsTheSplitBeforeAnyWrite) {
  subconv::SubtitleConverter converter = job("film.smi", kTwoLanguages);
  subconv::SaveResult result =
      converter.saveEachLanguage([&](const std::string& path) -> std::optional<subconv::SaveResult> {
        if (path != folder.file("film.en.srt")) return std::nullopt;
        subconv::SaveResult refused;
        refused.reason = FailureReason::OutputIsAnInput;
        refused.outputPath = path;
        return refused;
      });
  EXPECT_EQ(result.reason, FailureReason::OutputIsAnInput);
  EXPECT_FALSE(folder.exists("film.ko.srt"));
  EXPECT_FALSE(folder.exists("film.en.srt"));
}

// Re-timing in the file's own format keeps every language and all markup.
TEST_F(LanguageChoice, ReTimingASAMIFileKeepsAllLanguagesAndStyling) {
  const std::string document = sami(kKoreanEnglish,
                                    "<SYNC Start=1000><P Class=KRCC><i>가</i>\n<P Class=ENCC><font color=red>A</font>\n"
                                    "<SYNC Start=2000><P Class=KRCC>&nbsp;");
  JobOptions options;
  options.outputType = subconv::SubtitleTypeSAMI;
  options.sync = 1;
  subconv::SubtitleConverter converter = job("film.smi", document, options);
  converter.setLanguage("en");
  converter.setKeepStyling(true);
  ASSERT_EQ(converter.save().status, SaveStatus::Written);
  std::string expected = document;
  expected.replace(expected.find("Start=2000"), 10, "Start=3000");
  expected.replace(expected.find("Start=1000"), 10, "Start=2000");
  EXPECT_EQ(folder.read("film.smi"), expected);
}

TEST_F(LanguageChoice, StylingIsKeptOnlyWhenAskedFor) {
  const std::string document =
      sami(kKoreanEnglish,
           "<SYNC Start=1000><P Class=KRCC><i>가</i>\n<P Class=ENCC><font color=red>A</font> <b>b\n"
           "<SYNC Start=2000><P Class=KRCC>&nbsp;");
  // Nothing ends the English line but the film, so it lasts 4 s from its
  // own sync point; the Korean one ends at 2 s.
  EXPECT_EQ(subRipIn(document, ""),
            "1\n00:00:01,000 --> 00:00:02,000\n가\n\n2\n00:00:01,000 --> 00:00:05,000\nA b\n\n");
  EXPECT_EQ(subRipIn(document, "", true),
            "1\n00:00:01,000 --> 00:00:02,000\n<i>가</i>\n\n"
            "2\n00:00:01,000 --> 00:00:05,000\n<font color=\"#ff0000\">A</font> <b>b</b>\n\n");
  EXPECT_EQ(subRipIn(document, "en", true),
            "1\n00:00:01,000 --> 00:00:05,000\n<font color=\"#ff0000\">A</font> <b>b</b>\n\n");
}

}  // namespace
