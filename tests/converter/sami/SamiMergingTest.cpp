// SPDX-License-Identifier: GPL-3.0-or-later
// SubRip files of two languages joined into one bilingual SAMI file, and
// that file parted again.

#include "converter/sami/SamiMerging.h"
#include "tests/converter/JobFixture.h"

#include <gtest/gtest.h>

namespace {

using subconv::SaveStatus;

const std::string kKorean =
    "1\n00:00:01,000 --> 00:00:04,000\n하나\n\n"
    "2\n00:00:05,000 --> 00:00:06,500\n둘\n<i>셋</i>\n\n"
    "3\n00:00:08,000 --> 00:00:09,000\n넷\n\n";
const std::string kEnglish =
    "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n"
    "2\n00:00:02,000 --> 00:00:04,000\nStill <font color=\"#ff0000\">one</font>\n\n"
    "3\n00:00:05,500 --> 00:00:07,000\nTwo & three\n\n"
    "4\n00:00:10,000 --> 00:00:11,000\n<b>Four</b>\n\n";

class SamiMerging : public JobTest {
 protected:
  subconv::MergeRequest request(const std::vector<std::string>& names, const std::vector<std::string>& languages) {
    subconv::MergeRequest merge;
    for (const std::string& name : names) merge.paths.push_back(folder.file(name));
    merge.languages = languages;
    merge.outputPath = folder.file("film.smi");
    return merge;
  }
};

TEST_F(SamiMerging, PutsBothLanguagesOnOneTimeLine) {
  folder.write("film.ko.srt", "1\n00:00:01,000 --> 00:00:03,000\n가\n");
  folder.write("film.en.srt", "1\n00:00:02,000 --> 00:00:04,000\nA <i>b</i>\n");
  subconv::SaveResult result = subconv::mergeIntoBilingualSAMI(request({"film.ko.srt", "film.en.srt"}, {"ko", "en"}));
  ASSERT_EQ(result.status, SaveStatus::Written) << subconv::describeFailure(result.reason);
  EXPECT_EQ(result.outputPath, folder.file("film.smi"));
  EXPECT_EQ(folder.read("film.smi"),
            "<SAMI>\n<HEAD>\n<TITLE></TITLE>\n<STYLE TYPE=\"text/css\"><!--\nP { font-family: sans-serif; text-align: "
            "center; }\n.KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }\n--></STYLE>\n"
            "</HEAD>\n<BODY>\n"
            "<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENCC>&nbsp;\n"
            "<SYNC Start=2000><P Class=KRCC>가\n<P Class=ENCC>A <i>b</i>\n"
            "<SYNC Start=3000><P Class=KRCC>&nbsp;\n<P Class=ENCC>A <i>b</i>\n"
            "<SYNC Start=4000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;\n"
            "</BODY>\n</SAMI>\n");
}

TEST_F(SamiMerging, RoundTripGivesBackBothInputs) {
  folder.write("film.ko.srt", kKorean);
  folder.write("film.en.srt", kEnglish);
  ASSERT_EQ(subconv::mergeIntoBilingualSAMI(request({"film.ko.srt", "film.en.srt"}, {"ko", "en"})).status,
            SaveStatus::Written);
  std::filesystem::remove(folder.file("film.ko.srt"));
  std::filesystem::remove(folder.file("film.en.srt"));

  subconv::SubtitleConverter parted = job("film.smi", folder.read("film.smi"));
  std::vector<std::string> codes;
  for (const auto& language : parted.languages()) codes.push_back(language.code);
  EXPECT_EQ(codes, (std::vector<std::string>{"ko", "en"}));
  parted.setKeepStyling(true);
  ASSERT_EQ(parted.saveEachLanguage().status, SaveStatus::Written);
  EXPECT_EQ(folder.read("film.ko.srt"), kKorean);
  EXPECT_EQ(folder.read("film.en.srt"), kEnglish);
}

TEST_F(SamiMerging, ThreeLanguagesAndALanguageGivenTwiceGetClassesOfTheirOwn) {
  folder.write("a.srt", "1\n00:00:01,000 --> 00:00:02,000\na\n");
  folder.write("b.srt", "1\n00:00:01,000 --> 00:00:02,000\nb\n");
  folder.write("c.srt", "1\n00:00:01,000 --> 00:00:02,000\nc\n");
  ASSERT_EQ(subconv::mergeIntoBilingualSAMI(request({"a.srt", "b.srt", "c.srt"}, {"ja", "fr", "ja"})).status,
            SaveStatus::Written);
  const std::string document = folder.read("film.smi");
  for (const char* rule : {".JPCC { Name: Japanese; lang: ja-JP; }", ".FRCC { Name: fr; lang: fr; }",
                           ".JPCC2 { Name: Japanese; lang: ja-JP; }",
                           "<SYNC Start=1000><P Class=JPCC>a\n<P Class=FRCC>b\n<P Class=JPCC2>c\n"})
    EXPECT_NE(document.find(rule), std::string::npos) << rule << "\n" << document;
}

TEST_F(SamiMerging, AnUnreadableOrEmptyInputFailsWithoutAWrite) {
  folder.write("film.ko.srt", kKorean);
  folder.write("empty.srt", "");
  struct Case {
    const char* name;
    std::string second;
    subconv::FailureReason reason;
  } cases[] = {
      {"missing", "missing.srt", subconv::FailureReason::Unreadable},
      {"no cue", "empty.srt", subconv::FailureReason::NoSubtitles},
  };
  for (const Case& c : cases) {
    subconv::SaveResult result = subconv::mergeIntoBilingualSAMI(request({"film.ko.srt", c.second}, {"ko", "en"}));
    EXPECT_EQ(result.status, SaveStatus::Failed) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
    EXPECT_EQ(result.otherPath, folder.file(c.second)) << c.name;
    EXPECT_FALSE(folder.exists("film.smi")) << c.name;
  }
}

TEST_F(SamiMerging, TheOutputNeverReplacesAnInput) {
  const std::string korean = folder.write("film.ko.srt", kKorean);
  folder.write("film.en.srt", kEnglish);
  std::filesystem::create_symlink(korean, folder.file("film.smi"));
  subconv::SaveResult result = subconv::mergeIntoBilingualSAMI(request({"film.ko.srt", "film.en.srt"}, {"ko", "en"}));
  EXPECT_EQ(result.reason, subconv::FailureReason::OutputIsAnInput);
  EXPECT_EQ(folder.read("film.ko.srt"), kKorean);
}

}  // namespace
