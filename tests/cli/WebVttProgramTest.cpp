// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv with WebVTT files: written with --to vtt, read by name,
// by --from and by their first line, found in folders, re-timed in place,
// split and merged by language, and the options that do not fit it refused.

#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

using ::testing::HasSubstr;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args) {
  return testsupport::runInFolder(SUBCONV_PROGRAM, folder, args);
}

// Runs the program with `input` as its standard input.
ProgramRun subconvReading(const TemporaryFolder& folder, const std::string& input,
                          const std::vector<std::string>& args) {
  const std::string in = folder.path().parent_path() / (folder.path().filename().string() + ".in");
  {
    std::FILE* file = std::fopen(in.c_str(), "wb");
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);
  }
  ProgramRun run = testsupport::runInFolder(SUBCONV_PROGRAM, folder, args, in);
  std::filesystem::remove(in);
  return run;
}

const std::string kSubRip = "1\n00:00:01,000 --> 00:00:02,500\nTom & Jerry\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n\n";
const std::string kWebVtt =
    "WEBVTT\n\n00:00:01.000 --> 00:00:02.500\nTom &amp; Jerry\n\n00:00:03.000 --> 00:00:04.000\nB\n\n";
// What people write by hand: a header, identifiers, settings, comments and
// voices, times without hours.
const std::string kHandMade =
    "WEBVTT - made by hand\n\nNOTE a comment\n\nSTYLE\n::cue(v[voice=\"A\"]) { color: yellow }\n\n"
    "one\n00:01.000 --> 00:02.500 align:start line:90%\n<v A>Tom &amp; <i>Jerry</i>\n\n"
    "two\n00:03.000 --> 00:04.000\n<v.loud B>B\n";

// A WebVTT document named .smi converted to SAMI would take its own name:
// refused in WebVTT's words, the file left as it was. (Under a .srt name
// the SubRip reader, tried first for the name, takes its cues.)
TEST(WebVttProgram, AWebVttDocumentUnderASamiNameIsNotReplaced) {
  TemporaryFolder folder;
  folder.write("film.smi", kWebVtt);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--to", "smi", "film.smi"}, {"--to", "smi", "--offset", "1", "film.smi"}}) {
    ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 1) << ::testing::PrintToString(args);
    EXPECT_THAT(run.err, HasSubstr("film.smi: holds WebVTT; its conversion would replace it: rename it or use -o DIR"))
        << ::testing::PrintToString(args);
    EXPECT_EQ(folder.read("film.smi"), kWebVtt);
  }
}

TEST(WebVttProgram, WritesWebVttAndReadsItBack) {
  TemporaryFolder folder;
  folder.write("film.srt", kSubRip);
  ProgramRun there = subconv(folder, {"--to", "vtt", "film.srt"});
  ASSERT_EQ(there.exit, 0) << there.err;
  EXPECT_EQ(folder.read("film.vtt"), kWebVtt);

  folder.write("hand.vtt", kHandMade);
  ProgramRun back = subconv(folder, {"hand.vtt"});
  ASSERT_EQ(back.exit, 0) << back.err;
  EXPECT_EQ(folder.read("hand.srt"), kSubRip);
  ProgramRun styled = subconv(folder, {"--keep-styling", "--to", "smi", "hand.vtt"});
  ASSERT_EQ(styled.exit, 0) << styled.err;
  EXPECT_THAT(folder.read("hand.smi"), HasSubstr("Tom &amp; <i>Jerry</i>"));
}

TEST(WebVttProgram, ReadsStandardInputByItsFirstLineOrByFrom) {
  TemporaryFolder folder;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-"}, std::vector<std::string>{"--from", "vtt", "-"}}) {
    ProgramRun run = subconvReading(folder, kHandMade, args);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(run.out, kSubRip);
  }
  ProgramRun written = subconvReading(folder, kSubRip, {"--to", "vtt", "-"});
  EXPECT_EQ(written.exit, 0) << written.err;
  EXPECT_EQ(written.out, kWebVtt);
  EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(WebVttProgram, FindsWebVttFilesInFolders) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder / "subs");
  folder.write("subs/hand.vtt", kHandMade);
  ProgramRun run = subconv(folder, {"subs"});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("subs/hand.srt"), kSubRip);
}

TEST(WebVttProgram, RefusesWhatWebVttCannotBe) {
  TemporaryFolder folder;
  folder.write("hand.vtt", kHandMade);
  folder.write("film.srt", kSubRip);
  struct Refusal {
    std::vector<std::string> args;
    const char* message;
  };
  const Refusal refusals[] = {
      {{"--to", "other", "hand.vtt"}, "--to other has two meanings for WebVTT (.vtt) inputs"},
      {{"--to", "other", "--from", "vtt", "-"}, "--to other has two meanings for WebVTT (.vtt) inputs"},
      {{"--to", "vtt", "--output-encoding", "cp949", "film.srt"}, "--to vtt writes UTF-8"},
      {{"--to", "vtt", "--output-encoding", "utf-16", "film.srt"}, "--to vtt writes UTF-8"},
  };
  for (const Refusal& refusal : refusals) {
    ProgramRun run = subconv(folder, refusal.args);
    EXPECT_EQ(run.exit, 2) << refusal.message;
    EXPECT_THAT(run.err, HasSubstr(refusal.message));
  }
  EXPECT_EQ(folder.entryCount(), 2u);  // nothing written
  ProgramRun utf8 = subconv(folder, {"--to", "vtt", "--output-encoding", "utf-8", "film.srt"});
  EXPECT_EQ(utf8.exit, 0) << utf8.err;
}

TEST(WebVttProgram, RetimesAWebVttFileInPlaceChangingOnlyItsTimes) {
  TemporaryFolder folder;
  folder.write("hand.vtt", kHandMade);
  ProgramRun run = subconv(folder, {"--to", "vtt", "--offset", "1.5", "hand.vtt"});
  ASSERT_EQ(run.exit, 0) << run.err;
  std::string expected = kHandMade;
  expected.replace(expected.find("00:01.000 --> 00:02.500"), 23, "00:02.500 --> 00:04.000");
  expected.replace(expected.find("00:03.000 --> 00:04.000"), 23, "00:04.500 --> 00:05.500");
  EXPECT_EQ(folder.read("hand.vtt"), expected);
  EXPECT_EQ(folder.entryCount(), 1u);
}

const std::string kBilingual =
    "<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\n.KRCC { Name: Korean; lang: ko-KR; }\n"
    ".ENCC { Name: English; lang: en-US; }\n--></STYLE>\n</HEAD>\n<BODY>\n"
    "<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENCC>A\n"
    "<SYNC Start=2000><P Class=KRCC>&nbsp;\n<P Class=ENCC>&nbsp;\n</BODY>\n</SAMI>\n";

TEST(WebVttProgram, SplitsListsAndMergesLanguagesWithWebVttFiles) {
  TemporaryFolder folder;
  folder.write("film.smi", kBilingual);
  ProgramRun split = subconv(folder, {"-v", "--to", "vtt", "--split-languages", "film.smi"});
  ASSERT_EQ(split.exit, 0) << split.err;
  EXPECT_THAT(split.err, HasSubstr("film.smi -> film.ko.vtt, film.en.vtt"));
  EXPECT_EQ(folder.read("film.ko.vtt"), "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\n가\n\n");
  EXPECT_EQ(folder.read("film.en.vtt"), "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nA\n\n");
  EXPECT_FALSE(folder.exists("film.vtt"));

  // A second run over the folder's files takes the language files for
  // film.smi's outputs, replaced by it, not re-timed themselves as well.
  std::filesystem::last_write_time(
      folder.file("film.smi"), std::filesystem::last_write_time(folder.file("film.ko.vtt")) - std::chrono::hours(1));
  ProgramRun again = subconv(
      folder, {"-v", "--to", "vtt", "--split-languages", "--offset", "1", "film.smi", "film.ko.vtt", "film.en.vtt"});
  ASSERT_EQ(again.exit, 0) << again.err;
  EXPECT_THAT(again.err, HasSubstr("film.ko.vtt skipped: it is the output of another input of this batch"));
  EXPECT_EQ(folder.read("film.ko.vtt"), "WEBVTT\n\n00:00:02.000 --> 00:00:03.000\n가\n\n");
  EXPECT_EQ(folder.read("film.en.vtt"), "WEBVTT\n\n00:00:02.000 --> 00:00:03.000\nA\n\n");
  subconv(folder, {"--to", "vtt", "--split-languages", "film.smi"});

  ProgramRun list = subconv(folder, {"--list-languages", "film.ko.vtt"});
  EXPECT_EQ(list.exit, 0) << list.err;
  EXPECT_EQ(list.out, "film.ko.vtt: no language named: 1 cue\n");

  std::filesystem::remove(folder.file("film.smi"));
  ProgramRun merge = subconv(folder, {"--to", "smi", "--merge", "film.ko.vtt", "film.en.vtt"});
  ASSERT_EQ(merge.exit, 0) << merge.err;
  EXPECT_THAT(folder.read("film.smi"), HasSubstr("<SYNC Start=1000><P Class=KRCC>가\n<P Class=ENCC>A\n"));
}

}  // namespace

namespace {

// ffmpeg as a peer: the comparisons skip where it is not installed.
const char* const kFfmpeg = "/usr/bin/ffmpeg";

struct SrtCue {
  std::string start;
  std::string end;
  std::string text;
  bool operator==(const SrtCue&) const = default;
  friend void PrintTo(const SrtCue& cue, std::ostream* out) {
    *out << cue.start << " --> " << cue.end << " " << cue.text;
  }
};

// The cues of a SubRip document as ffmpeg and we write it: blocks apart by
// blank lines, a number, a time line, the text.
std::vector<SrtCue> srtCues(const std::string& document) {
  std::vector<SrtCue> cues;
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at <= document.size(); ++at) {
    if (at < document.size() && document[at] != '\n') {
      if (document[at] != '\r') line += document[at];
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t arrow = lines[i].find(" --> ");
    if (arrow == std::string::npos) continue;
    SrtCue cue{lines[i].substr(0, arrow), lines[i].substr(arrow + 5), ""};
    for (++i; i < lines.size() && !lines[i].empty(); ++i) cue.text += (cue.text.empty() ? "" : "\n") + lines[i];
    cues.push_back(cue);
  }
  return cues;
}

// ffmpeg's SubRip of `file` in `folder`.
ProgramRun ffmpegSubRip(const TemporaryFolder& folder, const std::string& file) {
  const std::string out = folder.path().parent_path() / (folder.path().filename().string() + ".ffmpeg.out");
  const std::string err = out + ".err";
  return testsupport::finishProcess(
      testsupport::startProcess(kFfmpeg,
                                {"-nostdin", "-hide_banner", "-loglevel", "error", "-i", file, "-f", "srt", "-"},
                                "/dev/null", out, err, folder.path().string()),
      out, err);
}

TEST(WebVttPeers, FfmpegReadsOurWebVttAsOurSubRip) {
  if (!std::filesystem::exists(kFfmpeg)) GTEST_SKIP() << "ffmpeg is not installed";
  TemporaryFolder folder;
  folder.write(
      "film.smi",
      "<SAMI>\n<HEAD>\n<STYLE TYPE=\"text/css\"><!--\n.KRCC { Name: Korean; lang: ko-KR; }\n--></STYLE>\n"
      "</HEAD>\n<BODY>\n<SYNC Start=1000><P Class=KRCC>첫 줄<br>둘째 줄\n<SYNC Start=2500><P Class=KRCC>&nbsp;\n"
      "<SYNC Start=3000><P Class=KRCC>Tom &amp; Jerry, 5 &gt; 3\n<SYNC Start=4000><P Class=KRCC>&nbsp;\n"
      "<SYNC Start=3600000><P Class=KRCC>an hour in\n<SYNC Start=3601500><P Class=KRCC>&nbsp;\n"
      "</BODY>\n</SAMI>\n");
  // No "<" that starts no tag: ffmpeg's SubRip reader takes "<3 -->" for one.
  folder.write("film2.srt",
               "1\n00:00:01,000 --> 00:00:02,000\n<i>styled</i> & plain\n\n"
               "2\n00:00:02,500 --> 00:00:03,250\none\ntwo\n\n");
  for (const char* name : {"film", "film2"}) {
    SCOPED_TRACE(name);
    const std::string input = std::string(name) + (std::string(name) == "film" ? ".smi" : ".srt");
    ASSERT_EQ(subconv(folder, {"--to", "vtt", input}).exit, 0);
    if (std::string(name) == "film") {
      ASSERT_EQ(subconv(folder, {"--to", "srt", input}).exit, 0);
    }
    const ProgramRun fromWebVtt = ffmpegSubRip(folder, std::string(name) + ".vtt");
    const ProgramRun fromSubRip = ffmpegSubRip(folder, std::string(name) + ".srt");
    ASSERT_EQ(fromWebVtt.exit, 0) << fromWebVtt.err;
    ASSERT_EQ(fromSubRip.exit, 0) << fromSubRip.err;
    EXPECT_FALSE(srtCues(fromSubRip.out).empty());
    EXPECT_EQ(srtCues(fromWebVtt.out), srtCues(fromSubRip.out));
  }
}

TEST(WebVttPeers, OurReaderGivesFfmpegsCuesOnFilesWeDidNotWrite) {
  if (!std::filesystem::exists(kFfmpeg)) GTEST_SKIP() << "ffmpeg is not installed";
  TemporaryFolder folder;
  // Made by hand as people and tools write them. No STYLE block: ffmpeg 5.1
  // gives no cue at all after one (the reader's own tests have them).
  const char* const files[] = {
      "WEBVTT - made by hand\nKind: captions\nLanguage: ko\n\nNOTE a comment\nover two lines\n\n"
      "one\n00:01.000 --> 00:02.500 align:start line:90%\n<v A>Tom &amp; Jerry\n\n"
      "two\n00:03.000 --> 00:04.000 position:10%\n<v.loud B>B &lt;3\nsecond line\n\n"
      "00:05.250 --> 00:06.000\n<c.k>classed</c> <lang ko>한국어</lang>\n",
      "WEBVTT\r\n\r\n1\r\n00:00:01.000 --> 00:00:02.000\r\n<i>Hello</i>\r\n\r\n2\r\n00:00:02.000 --> 00:00:03.500\r\n"
      "<b>world</b>\r\n\r\nNOTE between cues\r\n\r\n3\r\n01:00:00.000 --> 01:00:01.500 size:50%\r\n"
      "<ruby>漢<rt>kan</rt></ruby> at <01:00:00.500>an hour\r\n",
      "\xEF\xBB\xBFWEBVTT\n\n00:00.000 --> 00:01.000\n- Who?\n- <v Mary>Me.</v>\n\n"
      "00:59.999 --> 01:00.000\nshort\n",
  };
  int n = 0;
  for (const char* bytes : files) {
    const std::string name = "hand" + std::to_string(++n) + ".vtt";
    SCOPED_TRACE(name);
    folder.write(name, bytes);
    // ffmpeg keeps <i>, <b> and <u> as SubRip tags; --keep-styling keeps them here.
    const ProgramRun ours = subconv(folder, {"--stdout", "--keep-styling", name});
    const ProgramRun theirs = ffmpegSubRip(folder, name);
    ASSERT_EQ(ours.exit, 0) << ours.err;
    ASSERT_EQ(theirs.exit, 0) << theirs.err;
    EXPECT_FALSE(srtCues(ours.out).empty());
    EXPECT_EQ(srtCues(ours.out), srtCues(theirs.out));
  }
}

}  // namespace
