// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv on bilingual files: listing, picking, splitting and
// merging languages, and keeping styling.

#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

// Runs the program in `folder`, which then holds only what the program wrote.
ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args) {
  return testsupport::runInFolder(SUBCONV_PROGRAM, folder, args);
}

const std::string kBilingual =
    "<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\n.KRCC { Name: Korean; lang: ko-KR; }\n"
    ".ENCC { Name: English; lang: en-US; }\n--></STYLE>\n</HEAD>\n<BODY>\n"
    "<SYNC Start=1000><P Class=KRCC><i>가</i>\n<P Class=ENCC><font color=red>A</font>\n"
    "<SYNC Start=2000><P Class=KRCC>나\n"
    "<SYNC Start=3000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;\n</BODY>\n</SAMI>\n";
const std::string kKorean = "1\n00:00:01,000 --> 00:00:02,000\n가\n\n2\n00:00:02,000 --> 00:00:03,000\n나\n\n";
const std::string kEnglish = "1\n00:00:01,000 --> 00:00:02,000\nA\n\n";
// kBilingual's English line goes on until the English class's own next sync
// point.
const std::string kEnglishOfBilingual = "1\n00:00:01,000 --> 00:00:03,000\nA\n\n";

TEST(LanguageProgram, ListsEachFilesLanguages) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  folder.write("plain.srt", kEnglish);
  ProgramRun run = subconv(folder, {"--list-languages", "film.smi", "plain.srt"});
  EXPECT_EQ(run.exit, 0) << run.err;
  // Files come in argument order and languages in the order the file declares them. A plain SubRip
  // file whose name holds no language is still listed, with its cues.
  EXPECT_EQ(run.out,
            "film.smi: ko (KRCC, Korean): 2 cues\nfilm.smi: en (ENCC, English): 1 cue\n"
            "plain.srt: no language named: 1 cue\n");
  EXPECT_EQ(folder.entryCount(), 2u);  // nothing written
}

TEST(LanguageProgram, ListsEachFilesLanguagesAsOneJSONObjectPerFile) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  folder.write("plain.srt", kEnglish);
  ProgramRun run = subconv(folder, {"--list-languages", "--json", "film.smi", "plain.srt", "gone.smi"});
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.err, "subconv: gone.smi: cannot read the file (No such file or directory)\n");
  std::vector<nlohmann::json> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
  const auto language = [](const char* code, std::vector<std::string> classes, nlohmann::json name, int cues) {
    return nlohmann::json{{"code", code}, {"classes", classes}, {"name", name}, {"cues", cues}};
  };
  const std::vector<nlohmann::json> expected = {
      {{"input", "film.smi"},
       {"output", nullptr},
       {"status", "listed"},
       {"reason", nullptr},
       {"encoding", "Unicode (UTF-8)"},
       {"cues", 3},  // two Korean lines and the English one on its own time line
       {"warnings", nlohmann::json::array()},
       {"warningCount", 0},
       {"languages", {language("ko", {"KRCC"}, "Korean", 2), language("en", {"ENCC"}, "English", 1)}}},
      {{"input", "plain.srt"},
       {"output", nullptr},
       {"status", "listed"},
       {"reason", nullptr},
       {"encoding", "Unicode (UTF-8)"},
       {"cues", 1},
       {"warnings", nlohmann::json::array()},
       {"warningCount", 0},
       {"languages", nlohmann::json::array()}},
      {{"input", "gone.smi"},
       {"output", nullptr},
       {"status", "failed"},
       {"reason", "cannot read the file: No such file or directory"},
       {"encoding", nullptr},
       {"cues", nullptr},
       {"warnings", nlohmann::json::array()},
       {"warningCount", 0},
       {"languages", nlohmann::json::array()}},
  };
  EXPECT_EQ(lines, expected) << run.out;
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST(LanguageProgram, KeepsOneLanguageOrFailsTheFileWithoutIt) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  ProgramRun missing = subconv(folder, {"--language", "ja", "film.smi"});
  EXPECT_EQ(missing.exit, 1);
  EXPECT_EQ(missing.err, "subconv: film.smi: the language is not in the file (it has ko, en)\n");
  EXPECT_FALSE(folder.exists("film.srt"));

  ProgramRun english = subconv(folder, {"--language", "en", "film.smi"});
  EXPECT_EQ(english.exit, 0) << english.err;
  EXPECT_EQ(folder.read("film.srt"), kEnglishOfBilingual);
  ProgramRun korean = subconv(folder, {"--language", "KRCC", "--keep-styling", "film.smi"});
  EXPECT_EQ(korean.exit, 0) << korean.err;
  EXPECT_EQ(folder.read("film.srt"),
            "1\n00:00:01,000 --> 00:00:02,000\n<i>가</i>\n\n2\n00:00:02,000 --> 00:00:03,000\n나\n\n");
}

TEST(LanguageProgram, SplitsIntoAFilePerLanguage) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  ProgramRun run = subconv(folder, {"-v", "--split-languages", "film.smi"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("film.smi -> film.ko.srt, film.en.srt"));
  EXPECT_EQ(folder.read("film.ko.srt"), kKorean);
  EXPECT_EQ(folder.read("film.en.srt"), kEnglishOfBilingual);
  EXPECT_FALSE(folder.exists("film.srt"));

  // -n: an existing file of a language keeps the input from being split.
  folder.write("film.en.srt", "mine");
  fs::remove(folder.file("film.ko.srt"));
  ProgramRun kept = subconv(folder, {"-n", "--split-languages", "film.smi"});
  EXPECT_EQ(kept.exit, 0) << kept.err;
  EXPECT_THAT(kept.err, HasSubstr("skipped"));
  EXPECT_EQ(folder.read("film.en.srt"), "mine");
  EXPECT_FALSE(folder.exists("film.ko.srt"));
}

TEST(LanguageProgram, TheReportsNameEveryFileOfALanguage) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  ProgramRun dry = subconv(folder, {"--dry-run", "--split-languages", "film.smi"});
  EXPECT_EQ(dry.exit, 0) << dry.err;
  // The dry run reads the file, so it names the files the run writes.
  EXPECT_EQ(dry.out, "film.smi -> film.ko.srt, film.en.srt\n");
  EXPECT_EQ(folder.entryCount(), 1u);
  ProgramRun json = subconv(folder, {"--json", "--split-languages", "film.smi"});
  EXPECT_EQ(json.exit, 0) << json.err;
  EXPECT_THAT(json.out, HasSubstr("\"output\":\"film.ko.srt\""));
  EXPECT_THAT(json.out, HasSubstr("\"outputs\":[\"film.ko.srt\",\"film.en.srt\"]"));
}

TEST(LanguageProgram, AFileOfALanguageNeverReplacesAnInputOfAnotherFormatOrFollowsALink) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  // Named beside film.smi as its English file, but a SAMI document: it would be lost.
  folder.write("film.en.srt", kBilingual);
  ProgramRun run = subconv(folder, {"--split-languages", "film.smi", "film.en.srt"});
  EXPECT_EQ(run.exit, 1);
  EXPECT_THAT(run.err, HasSubstr("film.smi: the output would replace another input of this batch"));
  EXPECT_EQ(folder.read("film.en.srt"), kBilingual);
  EXPECT_FALSE(folder.exists("film.ko.srt"));

  // A SubRip file there is film.smi's English file from an earlier run: replaced, not converted itself.
  folder.write("film.en.srt", kEnglish + "\n\n2\n00:00:05,000 --> 00:00:06,000\nearlier");
  ProgramRun again = subconv(folder, {"--verbose", "--split-languages", "film.smi", "film.en.srt"});
  EXPECT_EQ(again.exit, 0) << again.err;
  EXPECT_THAT(again.err, HasSubstr("film.en.srt skipped: it is the output of another input of this batch"));
  EXPECT_EQ(folder.read("film.en.srt"), kEnglishOfBilingual);
  EXPECT_TRUE(folder.exists("film.ko.srt"));
  fs::remove(folder.file("film.ko.srt"));

  // A link at a language's name is replaced by the file; its target is not touched.
  fs::remove(folder.file("film.en.srt"));
  const std::string victim = folder.write("victim.txt", "keep me");
  fs::create_symlink(victim, folder.file("film.en.srt"));
  ProgramRun linked = subconv(folder, {"--split-languages", "film.smi"});
  EXPECT_EQ(linked.exit, 0) << linked.err;
  EXPECT_EQ(folder.read("victim.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(folder.file("film.en.srt")));
  EXPECT_EQ(folder.read("film.en.srt"), kEnglishOfBilingual);
}

TEST(LanguageProgram, MergesTwoSubRipFilesAndSplitsThemBack) {
  TemporaryFolder folder;
  folder.write("film.ko.srt", kKorean);
  folder.write("film.en.srt", kEnglish);
  // The languages come from the file names, ko and en, and the output drops that part: film.ko.srt
  // gives film.smi.
  ProgramRun merge = subconv(folder, {"--to", "smi", "--merge", "film.ko.srt", "film.en.srt"});
  ASSERT_EQ(merge.exit, 0) << merge.err;
  const std::string merged = folder.read("film.smi");
  EXPECT_THAT(merged, HasSubstr(".KRCC { Name: Korean; lang: ko-KR; }\n.ENCC { Name: English; lang: en-US; }"));
  // Cues that start at the same time share one SYNC, with a paragraph for each language in the
  // order of the arguments.
  EXPECT_THAT(merged, HasSubstr("<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENCC>A\n"));

  // Without the originals, the files read below can only be those the split wrote. Equal contents
  // then show that merging and splitting lose nothing of these cues.
  fs::remove(folder.file("film.ko.srt"));
  fs::remove(folder.file("film.en.srt"));
  ProgramRun split = subconv(folder, {"--split-languages", "film.smi"});
  ASSERT_EQ(split.exit, 0) << split.err;
  EXPECT_EQ(folder.read("film.ko.srt"), kKorean);
  EXPECT_EQ(folder.read("film.en.srt"), kEnglish);

  // Languages by --language when the names hold none.
  folder.write("a.srt", kKorean);
  folder.write("b.srt", kEnglish);
  // Languages are matched to files by position and not by their text: a.srt holds Korean but is
  // given en, so its 가 ends up under ENCC. The output takes its name from the first file, a.smi.
  ProgramRun named = subconv(folder, {"--merge", "--language", "en,ko", "a.srt", "b.srt"});
  ASSERT_EQ(named.exit, 0) << named.err;
  EXPECT_THAT(folder.read("a.smi"), HasSubstr("<SYNC Start=1000><P Class=ENCC>가\n<P Class=KRCC>A\n"));
}

TEST(LanguageProgram, AMergeOfAFileThatCannotBeReadSaysWhy) {
  TemporaryFolder folder;
  folder.write("film.en.srt", kEnglish);
  ProgramRun merge = subconv(folder, {"--to", "smi", "--merge", "film.ko.srt", "film.en.srt"});
  EXPECT_EQ(merge.exit, 1);
  EXPECT_EQ(merge.err, "subconv: film.ko.srt: cannot read the file (No such file or directory)\n");
  EXPECT_EQ(folder.entryCount(), 1u);
}

// Korean and English each on sync points of its own, in CRLF with a comment.
const std::string kTimedApart =
    "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\"><!--\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n"
    ".ENCC { Name: English; lang: en-US; }\r\n--></STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
    "<SYNC Start=1000><P Class=KRCC>안녕\r\n<!-- English half a second later -->\r\n"
    "<SYNC Start=1500><P Class=ENCC><font color=yellow>Hello</font>\r\n"
    "<SYNC Start=4000><P Class=KRCC>&nbsp;\r\n<SYNC Start=4200><P Class=ENCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n";

TEST(LanguageProgram, KeepsEachClassOnItsOwnTimeLine) {
  TemporaryFolder folder;
  folder.write("film.smi", kTimedApart);
  ProgramRun list = subconv(folder, {"--list-languages", "film.smi"});
  EXPECT_EQ(list.out, "film.smi: ko (KRCC, Korean): 1 cue\nfilm.smi: en (ENCC, English): 1 cue\n");
  ProgramRun combined = subconv(folder, {"--keep-styling", "film.smi"});
  ASSERT_EQ(combined.exit, 0) << combined.err;
  EXPECT_EQ(folder.read("film.srt"),
            "1\n00:00:01,000 --> 00:00:04,000\n안녕\n\n"
            "2\n00:00:01,500 --> 00:00:04,200\n<font color=\"#ffff00\">Hello</font>\n\n");
  ProgramRun english = subconv(folder, {"--language", "en", "--stdout", "film.smi"});
  EXPECT_EQ(english.out, "1\n00:00:01,500 --> 00:00:04,200\nHello\n\n");
  fs::remove(folder.file("film.srt"));
  ProgramRun split = subconv(folder, {"--split-languages", "film.smi"});
  ASSERT_EQ(split.exit, 0) << split.err;
  EXPECT_EQ(folder.read("film.ko.srt"), "1\n00:00:01,000 --> 00:00:04,000\n안녕\n\n");
  EXPECT_EQ(folder.read("film.en.srt"), "1\n00:00:01,500 --> 00:00:04,200\nHello\n\n");

  // Through --to smi and back, by way of a file per language: the same files.
  fs::remove(folder.file("film.smi"));
  ProgramRun merge = subconv(folder, {"--to", "smi", "--merge", "film.ko.srt", "film.en.srt"});
  ASSERT_EQ(merge.exit, 0) << merge.err;
  fs::rename(folder.file("film.ko.srt"), folder.file("first.ko.srt"));
  fs::rename(folder.file("film.en.srt"), folder.file("first.en.srt"));
  ProgramRun again = subconv(folder, {"--split-languages", "film.smi"});
  ASSERT_EQ(again.exit, 0) << again.err;
  EXPECT_EQ(folder.read("film.ko.srt"), folder.read("first.ko.srt"));
  EXPECT_EQ(folder.read("film.en.srt"), folder.read("first.en.srt"));
}

TEST(LanguageProgram, ClassesOfOneLanguageGetAFileEach) {
  TemporaryFolder folder;
  folder.write("film.smi",
               "<SAMI><HEAD><STYLE><!--\n.ENUKCC { Name: British; lang: en-GB; }\n"
               ".ENUSCC { Name: American; lang: en-US; }\n--></STYLE></HEAD><BODY>\n"
               "<SYNC Start=1000><P Class=ENUKCC>Colour\n<P Class=ENUSCC>Color\n"
               "<SYNC Start=2000><P Class=ENUKCC>&nbsp;\n<P Class=ENUSCC>&nbsp;\n</BODY></SAMI>\n");
  ProgramRun list = subconv(folder, {"--list-languages", "film.smi"});
  EXPECT_EQ(list.out, "film.smi: en-GB (ENUKCC, British): 1 cue\nfilm.smi: en-US (ENUSCC, American): 1 cue\n");
  ProgramRun split = subconv(folder, {"-v", "--split-languages", "film.smi"});
  ASSERT_EQ(split.exit, 0) << split.err;
  EXPECT_THAT(split.err, HasSubstr("film.smi -> film.en-GB.srt, film.en-US.srt"));
  EXPECT_EQ(folder.read("film.en-GB.srt"), "1\n00:00:01,000 --> 00:00:02,000\nColour\n\n");
  EXPECT_EQ(folder.read("film.en-US.srt"), "1\n00:00:01,000 --> 00:00:02,000\nColor\n\n");
  EXPECT_FALSE(folder.exists("film.en.srt"));

  // The plan's rules hold for the new names: -n keeps an existing one, and
  // one that is another input of its own (older than film.smi, so no output
  // of an earlier run) fails the file before anything is written.
  folder.write("film.en-US.srt", "mine");
  fs::last_write_time(folder.file("film.en-US.srt"), fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::remove(folder.file("film.en-GB.srt"));
  ProgramRun kept = subconv(folder, {"-n", "--split-languages", "film.smi"});
  EXPECT_EQ(kept.exit, 0) << kept.err;
  EXPECT_THAT(kept.err, HasSubstr("skipped"));
  EXPECT_FALSE(folder.exists("film.en-GB.srt"));
  ProgramRun refused = subconv(folder, {"--split-languages", "film.smi", "film.en-US.srt"});
  EXPECT_EQ(refused.exit, 1);
  EXPECT_THAT(refused.err, HasSubstr("film.smi: the output would replace another input of this batch"));
  EXPECT_EQ(folder.read("film.en-US.srt"), "mine");
  EXPECT_FALSE(folder.exists("film.en-GB.srt"));
}

TEST(LanguageProgram, RefusesLanguageOptionsThatDoNotGoTogether) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  folder.write("a.srt", kKorean);
  folder.write("b.srt", kEnglish);
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--language", "ko", "--split-languages", "film.smi"}, "--language keeps one"},
      {{"--language", "ko,en", "film.smi"}, "goes with --merge"},
      {{"--language", "ko,,en", "--merge", "a.srt", "b.srt"}, "names an empty language"},
      {{"--merge", "a.srt", "b.srt"}, "cannot tell the language of a.srt"},
      {{"--merge", "--language", "ko", "a.srt", "b.srt"}, "gives 1 languages for 2 files"},
      {{"--merge", "--language", "ko,kr", "a.srt", "b.srt"}, "are both in ko"},
      {{"--merge", "--language", "ko,en", "a.srt"}, "--merge joins two or more SubRip or WebVTT files"},
      {{"--merge", "--language", "ko,en", "film.smi", "b.srt"}, "--merge joins two or more SubRip or WebVTT files"},
      {{"--to", "srt", "--merge", "--language", "ko,en", "a.srt", "b.srt"}, "use --to smi"},
      {{"--list-languages", "--split-languages", "film.smi"}, "only lists"},
      {{"--split-languages", "--stdout", "film.smi"}, "--split-languages writes files"},
  };
  for (const Case& c : cases) {
    ProgramRun run = subconv(folder, c.args);
    EXPECT_EQ(run.exit, 2) << c.says;
    EXPECT_THAT(run.err, HasSubstr(c.says));
  }
  EXPECT_EQ(folder.entryCount(), 3u);
}

}  // namespace
