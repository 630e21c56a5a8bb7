// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv fixes drift as well as a delay: --frame-rate and --sync
// scale every time the way --offset shifts it, in conversions and in both
// re-timings in place, and refuse what gives no sensible map.

#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::HasSubstr;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args,
                   const std::string& input = "/dev/null") {
  return testsupport::runInFolder(SUBCONV_PROGRAM, folder, args, input);
}

// PAL to NTSC film scales by 25 / (24000/1001) = 1.04270833...: 24 s
// becomes 25.025 s exactly, so every expected time is exact too. The
// numbering skips (1, 7) and the stamps mix separators, which must stay.
const std::string kSubRip =
    "1\n00:00:24,000 --> 00:00:48,000\nHello\n\n"
    "7\n01:20:00.000 --> 01:20:24,000\n<i>World</i>\n";
const std::string kSubRipAtNtscFilm =
    "1\n00:00:25,025 --> 00:00:50,050\nHello\n\n"
    "7\n01:23:25.000 --> 01:23:50,025\n<i>World</i>\n";

// A bilingual film as people have them: style sheet, classes, a comment,
// CRLF line ends.
std::string samiFilm(const std::vector<std::string>& starts) {
  return "<SAMI>\r\n<HEAD>\r\n<TITLE>Film</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n"
         "P { font-family: Gulim; }\r\n.KRCC { Name: Korean; lang: ko-KR; }\r\n"
         ".ENCC { Name: English; lang: en-US; }\r\n-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n"
         "<SYNC Start=" +
         starts[0] + "><P Class=KRCC>안녕\r\n<SYNC Start=" + starts[0] +
         "><P Class=ENCC>Hello\r\n<!-- a translator's note -->\r\n<SYNC Start=" + starts[1] +
         "><P Class=KRCC>&nbsp;\r\n<SYNC Start=" + starts[2] + "><P Class=KRCC>세상\r\n<SYNC Start=" + starts[3] +
         "><P Class=KRCC>&nbsp;\r\n</BODY>\r\n</SAMI>\r\n";
}

TEST(TimingProgram, PalToNtscFilmScalesEverySubRipTimeAndNothingElse) {
  TemporaryFolder folder;
  folder.write("film.srt", kSubRip);
  const ProgramRun run = subconv(folder, {"--frame-rate", "pal:ntsc-film", "film.srt"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("film.srt"), kSubRipAtNtscFilm);
}

TEST(TimingProgram, PalToNtscFilmChangesOnlyTheSyncDigitsOfASamiFilm) {
  TemporaryFolder folder;
  folder.write("film.smi", samiFilm({"24000", "48000", "4800000", "4824000"}));
  const ProgramRun run = subconv(folder, {"--to", "smi", "--frame-rate", "pal:ntsc-film", "film.smi"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("film.smi"), samiFilm({"25025", "50050", "5005000", "5030025"}));
}

TEST(TimingProgram, ConvertingScalesTheTimesWritten) {
  TemporaryFolder folder;
  folder.write("film.smi", samiFilm({"24000", "48000", "4800000", "4824000"}));
  const ProgramRun run = subconv(folder, {"--language", "ko", "--frame-rate", "25:24000/1001", "film.smi"});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("film.srt"),
            "1\n00:00:25,025 --> 00:00:50,050\n안녕\n\n2\n01:23:25,000 --> 01:23:50,025\n세상\n\n");
}

// Editors print 24000/1001 as 23.976: both mean the same rate, so a film's
// last line lands on the same millisecond, where the decimal taken as it
// reads would be 5 ms off after an hour and a half.
TEST(TimingProgram, TheNtscDecimalsAreTheFractions) {
  const std::string late = "1\n01:30:00,000 --> 01:30:02,000\nEnd\n";
  std::vector<std::string> results;
  for (const char* change : {"25:24000/1001", "25:23.976", "pal:ntsc-film"}) {
    TemporaryFolder folder;
    folder.write("end.srt", late);
    const ProgramRun run = subconv(folder, {"--frame-rate", change, "end.srt"});
    EXPECT_EQ(run.exit, 0) << change << ": " << run.err;
    results.push_back(folder.read("end.srt"));
  }
  EXPECT_EQ(results[0], "1\n01:33:50,625 --> 01:33:52,710\nEnd\n");
  EXPECT_EQ(results[1], results[0]);
  EXPECT_EQ(results[2], results[0]);
}

// The frame rate first, then the offset: 24 s at NTSC film is 25.025 s,
// then 10 s later. The other order would give 35.452 s.
TEST(TimingProgram, TheFrameRateAppliesBeforeTheOffset) {
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"--frame-rate", "pal:ntsc-film", "--offset", "10"},
        std::vector<std::string>{"--offset", "10", "--frame-rate", "pal:ntsc-film"}}) {
    TemporaryFolder folder;
    folder.write("cue.srt", "1\n00:00:24,000 --> 00:00:48,000\nHello\n");
    std::vector<std::string> args = order;
    args.push_back("cue.srt");
    const ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_EQ(folder.read("cue.srt"), "1\n00:00:35,025 --> 00:01:00,050\nHello\n") << order[0];
  }
}

TEST(TimingProgram, SyncPointsGiveAShiftOrAScale) {
  const struct {
    std::vector<std::string> points;
    const char* expected;
  } cases[] = {
      {{"00:00:24,000=00:00:25,500"},
       "1\n00:00:25,500 --> 00:00:49,500\nHello\n\n"
       "7\n01:20:01.500 --> 01:20:25,500\n<i>World</i>\n"},
      {{"24=25.025", "1:20:00=1:23:25"}, kSubRipAtNtscFilm.c_str()},
      {{"#1=25.025", "#7=01:23:25,000"}, kSubRipAtNtscFilm.c_str()},
      {{"#7=1:23:25", "24=25.025"}, kSubRipAtNtscFilm.c_str()},
      {{"#7=1:20:01.5"},
       "1\n00:00:25,500 --> 00:00:49,500\nHello\n\n"
       "7\n01:20:01.500 --> 01:20:25,500\n<i>World</i>\n"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    folder.write("film.srt", kSubRip);
    std::vector<std::string> args;
    for (const std::string& point : c.points) args.insert(args.end(), {"--sync", point});
    args.push_back("film.srt");
    const ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 0) << c.points[0] << ": " << run.err;
    EXPECT_EQ(folder.read("film.srt"), c.expected) << c.points[0];
  }
}

TEST(TimingProgram, ACueNumberNotInTheFileFailsThatFile) {
  TemporaryFolder folder;
  folder.write("film.srt", kSubRip);
  folder.write("other.srt", "1\n00:00:24,000 --> 00:00:48,000\nHello\n\n9\n00:01:00,000 --> 00:01:02,000\nX\n");
  const ProgramRun run = subconv(folder, {"--sync", "#9=61", "film.srt", "other.srt"});
  EXPECT_EQ(run.exit, 1);
  EXPECT_THAT(run.err, HasSubstr("film.srt: a sync point names a SubRip cue number the file does not hold (#9)"));
  EXPECT_EQ(folder.read("film.srt"), kSubRip);
  EXPECT_EQ(folder.read("other.srt"),
            "1\n00:00:25,000 --> 00:00:49,000\nHello\n\n9\n00:01:01,000 --> 00:01:03,000\nX\n");
  // The report still says what was read.
  const ProgramRun json = subconv(folder, {"--json", "--sync", "#8=61", "film.srt"});
  EXPECT_EQ(json.exit, 1);
  EXPECT_THAT(json.out, HasSubstr("\"status\":\"failed\",\"reason\":\"a sync point names a SubRip cue number "
                                  "the file does not hold: #8\",\"encoding\":\"Unicode (UTF-8)\",\"cues\":2,"));
}

TEST(TimingProgram, TimingOptionsThatGiveNoSensibleMapAreUsageErrors) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--frame-rate", "25"}, "is not a frame-rate change"},
      {{"--frame-rate", "25:0"}, "is not a frame-rate change"},
      {{"--frame-rate", "pal:secam"}, "is not a frame-rate change"},
      {{"--frame-rate", "-25:24"}, "is not a frame-rate change"},
      {{"--frame-rate", "60:24"}, "outside 0.5 to 2"},
      {{"--sync", "1=2", "--offset", "1"}, "--sync cannot go with --offset or --frame-rate"},
      {{"--frame-rate", "pal:film", "--sync", "1=2"}, "--sync cannot go with --offset or --frame-rate"},
      {{"--sync", "10=20", "--sync", "10=30"}, "same old time"},
      {{"--sync", "#3=20", "--sync", "#3=30"}, "same old time"},
      {{"--sync", "10=20", "--sync", "20=10"}, "the new times must run the way the old ones do"},
      {{"--sync", "10=10", "--sync", "20=50"}, "the scale 4.000000, outside 0.5 to 2"},
      {{"--sync", "1=2", "--sync", "3=4", "--sync", "5=6"}, "one point (a shift) or two"},
      {{"--sync", "abc"}, "is not a sync point"},
      {{"--sync", "#x=1"}, "is not a sync point"},
      {{"--sync", "1=-2"}, "is not a sync point"},
      {{"--sync", "1="}, "is not a sync point"},
      {{"--to", "smi", "--merge", "--sync", "#1=2", "other.srt"}, "--merge joins several"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    folder.write("film.srt", kSubRip);
    std::vector<std::string> args = c.args;
    args.push_back("film.srt");
    const ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 2) << c.args[1];
    EXPECT_THAT(run.err, HasSubstr(c.says)) << c.args[1];
    EXPECT_EQ(folder.read("film.srt"), kSubRip) << c.args[1];
  }
}

// A scale moves times past either end as an offset does, with its words.
TEST(TimingProgram, TimesPushedPastEitherBoundAreReported) {
  const struct {
    const char* file;
    std::string content;
    std::vector<std::string> args;
    int exit;
    const char* says;
  } cases[] = {
      {"late.srt", "1\n60:00:00,000 --> 60:00:02,000\nLate\n", {"--frame-rate", "48:24"}, 1, "past 99:59:59.999"},
      {"late.smi",
       "<SAMI><BODY><SYNC Start=216000000><P>Late<SYNC Start=216002000><P>&nbsp;</BODY></SAMI>",
       {"--to", "smi", "--frame-rate", "48:24"},
       1,
       "past 99:59:59.999"},
      {"early.srt",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:30,000 --> 00:00:31,000\nB\n",
       {"--sync", "10=0", "--sync", "20=15"},
       0,
       "1 cue would lie wholly before 00:00:00 with the offset"},
      {"early.smi",
       "<SAMI><BODY><SYNC Start=1000><P>A<SYNC Start=2000><P>&nbsp;<SYNC Start=30000><P>B<SYNC "
       "Start=31000><P>&nbsp;</BODY></SAMI>",
       {"--to", "smi", "--sync", "10=0", "--sync", "20=15"},
       0,
       "would lie wholly before 00:00:00 with the offset"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    folder.write(c.file, c.content);
    std::vector<std::string> args = c.args;
    args.push_back(c.file);
    const ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, c.exit) << c.file << ": " << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.says)) << c.file;
    if (c.exit != 0) {
      EXPECT_EQ(folder.read(c.file), c.content) << c.file;
    }
  }
}

TEST(TimingProgram, StandardInputIsScaledToo) {
  TemporaryFolder folder;
  folder.write("in.srt", kSubRip);
  const ProgramRun run = subconv(folder, {"--frame-rate", "pal:ntsc-film", "-"}, (folder.path() / "in.srt").string());
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, kSubRipAtNtscFilm);
}

TEST(TimingProgram, AVerboseDryRunShowsTheMapAndWritesNothing) {
  const struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"--frame-rate", "ntsc-film:pal"}, "subconv: times x 0.959041 + 0.000 s\n"},
      {{"--frame-rate", "film:film", "--offset", "-1.5"}, "subconv: times x 1.000000 + -1.500 s\n"},
      {{"--sync", "24=25.025", "--sync", "4800=5005"}, "subconv: times x 1.042708 + 0.000 s\n"},
      // Solved from each file's own cues: told per file.
      {{"--sync", "#1=25.025", "--sync", "#7=5005"}, "subconv: film.srt: times x 1.042708 + 0.000 s\n"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    folder.write("film.srt", kSubRip);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--dry-run", "--verbose", "film.srt"});
    const ProgramRun run = subconv(folder, args);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.line));
    EXPECT_EQ(run.out, "film.srt -> film.srt\n");
    EXPECT_EQ(folder.read("film.srt"), kSubRip);
  }
}

}  // namespace
