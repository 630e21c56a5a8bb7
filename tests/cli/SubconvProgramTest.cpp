// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built subconv binary on files made by the test.

#include "SubtitleFixtures.h"
#include "kit/FileLock.h"
#include "kit/TextEncoding.h"
#include "tests/cli/ProgramRuns.h"
#include "tests/support/LockWaiters.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

using ::testing::HasSubstr;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

// Starts subconv with `args`, standard input read from `input`, standard
// output and error going to files in `folder` named after `tag`.
pid_t startProgram(const TemporaryFolder& folder, const std::vector<std::string>& args, const std::string& tag,
                   const std::string& input = "/dev/null") {
  // The tag keeps the captured output of programs running at the same time in one folder apart.
  // finishProgram builds the same two paths again, so it must be given the same folder and tag.
  return testsupport::startProcess(SUBCONV_PROGRAM, args, input, folder.file(".stdout" + tag),
                                   folder.file(".stderr" + tag));
}

// Waits for a program started with `tag` and collects what it printed.
ProgramRun finishProgram(const TemporaryFolder& folder, pid_t pid, const std::string& tag) {
  // A pid of -1, from a program that did not start, gives a ProgramRun whose exit is -1, so the
  // caller's check of the exit code fails instead of the test waiting. After a normal run the two
  // captured files are removed, which is why the tests can count the entries of a folder.
  return testsupport::finishProcess(pid, folder.file(".stdout" + tag), folder.file(".stderr" + tag));
}

// Runs one program from start to end under the empty tag, so two of these must not overlap in one
// folder. Unless an input is given, standard input is /dev/null, and a program that reads it by
// mistake meets the end of the file at once instead of hanging.
ProgramRun runProgram(const TemporaryFolder& folder, const std::vector<std::string>& args,
                      const std::string& input = "/dev/null") {
  return finishProgram(folder, startProgram(folder, args, "", input), "");
}

// A line break at the end does not add an empty line: "a\nb\n" gives two lines and an empty text
// gives none, so the size of the result is the number of messages printed. A carriage return would
// stay in its line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<nlohmann::json> jsonLinesOf(const std::string& text);

TEST(SubconvProgram, ConvertsKoreanSAMIToUTF8SubRipAndBack) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());

  // Without --to, a SAMI input becomes SubRip beside it under the same base name. The run says
  // nothing on either stream unless asked to.
  ProgramRun toSubRip = runProgram(folder, {film});
  ASSERT_EQ(toSubRip.exit, 0) << toSubRip.err;
  EXPECT_EQ(toSubRip.out, "");
  EXPECT_EQ(toSubRip.err, "");
  EXPECT_EQ(folder.read("film.srt"), fixtures::koreanSubRip());

  // Back to SAMI in code page 949; film.smi is replaced by the new document.
  ProgramRun toSAMI = runProgram(folder, {"--to", "smi", "--output-encoding", "cp949", folder.file("film.srt")});
  ASSERT_EQ(toSAMI.exit, 0) << toSAMI.err;
  const std::string sami = folder.read("film.smi");
  // rfind with position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(sami.rfind("<SAMI>\n<HEAD>", 0), 0u) << sami;
  EXPECT_THAT(sami, ::testing::EndsWith(fixtures::koreanSAMIBodyFromSubRip()));
  // The UTF-8 bytes of the Korean text must be absent; finding them would mean that the cp949
  // request was ignored.
  EXPECT_EQ(sami.find(fixtures::kGaUTF8), std::string::npos);

  // And that document gives the same SubRip again.
  std::filesystem::remove(folder.file("film.srt"));
  // film.srt was removed just before, so the file read below can only come from this run and not
  // from the first one.
  ProgramRun again = runProgram(folder, {folder.file("film.smi")});
  ASSERT_EQ(again.exit, 0) << again.err;
  EXPECT_EQ(folder.read("film.srt"), fixtures::koreanSubRip());
}

TEST(SubconvProgram, ExitCodesTellSuccessFailureAndUsageApart) {
  TemporaryFolder folder;
  const std::string good = folder.write("good.smi", fixtures::koreanSAMI());
  const std::string bad = folder.write("bad.smi", "just words, no cues");
  const std::string other = folder.write("other.smi", fixtures::koreanSAMI());

  // The bad file stands between two good ones, so the test also shows that a batch carries on
  // after a failure. One failed file is enough for exit code 1, and the good files add no lines to
  // standard error.
  ProgramRun mixed = runProgram(folder, {good, bad, other});
  EXPECT_EQ(mixed.exit, 1);
  std::vector<std::string> lines = linesOf(mixed.err);
  ASSERT_EQ(lines.size(), 1u) << mixed.err;
  EXPECT_THAT(lines[0], HasSubstr(bad));
  EXPECT_THAT(lines[0], HasSubstr("no subtitles found"));
  EXPECT_EQ(folder.read("good.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("other.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("bad.smi"), "just words, no cues");
  EXPECT_FALSE(folder.exists("bad.srt"));

  std::filesystem::remove(folder.file("good.srt"));
  // good.srt was removed first. Its absence afterwards shows that a bad option value stops the run
  // before a file is converted, even though the input named is a good one.
  ProgramRun usage = runProgram(folder, {"--offset", "1.5s", good});
  EXPECT_EQ(usage.exit, 2);
  EXPECT_THAT(usage.err, HasSubstr("1.5s"));
  EXPECT_FALSE(folder.exists("good.srt"));

  // Naming no input is a usage error, not an empty batch that succeeds.
  ProgramRun none = runProgram(folder, {});
  EXPECT_EQ(none.exit, 2);
}

TEST(SubconvProgram, LeavesASameFormatFileWithoutOffsetAloneWithANote) {
  TemporaryFolder folder;
  const std::string cues = folder.write("cues.srt", fixtures::twoCueSubRip());
  // The default encoding and line ends serve conversions; "same" asks for nothing either.
  ProgramRun result = runProgram(folder, {"--output-encoding", "same", cues});
  EXPECT_EQ(result.exit, 0);
  EXPECT_THAT(result.err, HasSubstr("note"));
  EXPECT_THAT(result.err, HasSubstr(cues));
  EXPECT_EQ(folder.read("cues.srt"), fixtures::twoCueSubRip());

  ProgramRun shifted = runProgram(folder, {"--offset", "-0.5", cues});
  EXPECT_EQ(shifted.exit, 0) << shifted.err;
  EXPECT_EQ(shifted.err, "");
  EXPECT_EQ(folder.read("cues.srt"),
            "1\n00:00:00,500 --> 00:00:01,500\nOne\n\n2\n00:00:02,500 --> 00:00:04,000\nTwo\n");
}

// Mended: re-timing a SAMI file wrote it afresh, losing its title, style
// sheet, classes, comments, encoding and byte-order mark. Now only the sync
// times change; the default output encoding and line ends do not apply.
TEST(SubconvProgram, ReTimingASamiFileInPlaceChangesOnlyItsTimes) {
  const struct {
    const char* name;
    vq::StringEncoding encoding;
    std::string mark;
  } cases[] = {
      {"code page 949", vq::kEncodingDOSKorean, ""},
      {"UTF-16LE with its mark", vq::kEncodingUTF16LE, "\xFF\xFE"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    auto encode = [&](int shift) {
      return c.mark + vq::encodeText(icu::UnicodeString::fromUTF8(fixtures::bilingualKoreanSAMI(shift)), c.encoding)
                          .value_or("");
    };
    const std::string film = folder.write("film.smi", encode(0));
    ProgramRun run = runProgram(folder, {"--to", "smi", "--offset", "1.25", film});
    EXPECT_EQ(run.exit, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_EQ(folder.read("film.smi"), encode(1250)) << c.name;
    EXPECT_EQ(folder.entryCount(), 1u) << c.name;  // nothing written beside it

    ProgramRun piped = runProgram(folder, {"--to", "smi", "--offset", "-0.5", "-"}, film);
    EXPECT_EQ(piped.exit, 0) << c.name << ": " << piped.err;
    EXPECT_EQ(piped.out, encode(750)) << c.name;
  }
}

// Every output ends with its last line's line end (a SubRip file with the
// blank line after its last cue), so files joined end to end stay apart:
// `cat a.srt b.srt` reads as both films' cues.
TEST(SubconvProgram, OutputsEndWithALineEndSoJoinedFilesKeepEveryCue) {
  TemporaryFolder folder;
  for (const char* ending : {"unix", "windows"}) {
    const std::string a = folder.write("a.smi", fixtures::koreanSAMI());
    const std::string b = folder.write("b.smi", fixtures::bilingualKoreanSAMI(5000));
    ProgramRun toSubRip = runProgram(folder, {"--line-ending", ending, a, b});
    ASSERT_EQ(toSubRip.exit, 0) << toSubRip.err;
    const std::string joined = folder.read("a.srt") + folder.read("b.srt");
    const std::string lineEnd = std::string(ending) == "windows" ? "\r\n" : "\n";
    EXPECT_THAT(folder.read("a.srt"), ::testing::EndsWith("A" + lineEnd + lineEnd)) << ending;
    folder.write("joined.srt", joined);
    ProgramRun listed =
        runProgram(folder, {"--json", "--to", "smi", "--line-ending", ending, folder.file("joined.srt")});
    ASSERT_EQ(listed.exit, 0) << listed.err;
    EXPECT_EQ(listed.err, "") << ending;
    const std::vector<nlohmann::json> report = jsonLinesOf(listed.out);
    ASSERT_EQ(report.size(), 1u);
    ProgramRun each = runProgram(folder, {"--json", "--to", "smi", folder.file("a.srt"), folder.file("b.srt")});
    const std::vector<nlohmann::json> apart = jsonLinesOf(each.out);
    ASSERT_EQ(apart.size(), 2u);
    EXPECT_EQ(report[0]["cues"], apart[0]["cues"].get<int>() + apart[1]["cues"].get<int>()) << ending;
    EXPECT_THAT(folder.read("joined.smi"), ::testing::EndsWith("</SAMI>" + lineEnd)) << ending;
  }
}

TEST(SubconvProgram, WarnsAboutUnreadableBlocksOnStandardErrorAndExitsWithZero) {
  TemporaryFolder folder;
  const std::string partly =
      folder.write("partly.srt", "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,000 --> 4\nLost\n");
  ProgramRun result = runProgram(folder, {"--to", "smi", partly});
  EXPECT_EQ(result.exit, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "subconv: warning: " + partly + ": 1 block could not be read and was left out (the first at line 6)\n");
  EXPECT_TRUE(folder.exists("partly.smi"));

  // 400000 seconds is 111:06:40, beyond the largest time of 99:59:59.999. The offset itself is
  // refused as a usage error, hence 2 and not 1.
  ProgramRun late = runProgram(folder, {"--offset", "400000", partly});
  EXPECT_EQ(late.exit, 2);
  EXPECT_THAT(late.err, HasSubstr("99:59:59.999"));
}

// One warning line per kind per file, with its count and first place, and
// the same texts and their count in --json.
TEST(SubconvProgram, NamesEveryCueItShowsOrLeavesOutOtherwiseThanWritten) {
  TemporaryFolder folder;
  // A real file's shape: the end time typed as the start time, and a cue
  // the offset moves before the film starts.
  const std::string typed =
      folder.write("typed.srt",
                   "1\n00:00:00,500 --> 00:00:01,000\nIntro\n\n2\n00:00:03,000 --> 00:00:03,000\nA\n\n"
                   "3\n00:00:05,000 --> 00:00:05,000\nB\n\n4\n00:00:06,000 --> 00:00:07,000\nC\n");
  ProgramRun run = runProgram(folder, {"--to", "smi", "--offset", "-1", typed});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.err, "subconv: warning: " + typed +
                         ": 1 cue would lie wholly before 00:00:00 with the offset and was left out (cue 1)\n"
                         "subconv: warning: " +
                         typed +
                         ": 2 cues of no length or ending before they start were shown until the next cue (the first "
                         "is cue 2)\n");
  EXPECT_THAT(folder.read("typed.smi"),
              HasSubstr("<SYNC Start=2000><P>A\n<SYNC Start=4000><P>B\n<SYNC Start=5000><P>C\n"));

  ProgramRun json = runProgram(folder, {"--json", "--to", "smi", "--offset", "-1", typed});
  EXPECT_EQ(json.exit, 0) << json.err;
  const std::vector<nlohmann::json> report = jsonLinesOf(json.out);
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0]["warningCount"], 3);
  ASSERT_EQ(report[0]["warnings"].size(), 2u);
  EXPECT_EQ(report[0]["warnings"][1],
            "2 cues of no length or ending before they start were shown until the next cue (the first is cue 2)");
}

// What detection chose is what --verbose names, and a named encoding reads
// what it cannot decode as U+FFFD with a warning instead of failing.
TEST(SubconvProgram, DetectionSaysWhatItDoes) {
  TemporaryFolder folder;
  const std::string western =
      folder.write("western.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nDon\x92t, it\x92s late.\r\n");
  std::string utf16;
  for (char c : std::string("<SAMI><BODY><SYNC Start=1000><P>Hi<SYNC Start=2000>&nbsp;</BODY></SAMI>"))
    utf16 += std::string{c, '\0'};
  const std::string unmarked = folder.write("unmarked.smi", utf16);
  ProgramRun run = runProgram(folder, {"--verbose", "--to", "other", western, unmarked});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_THAT(run.err,
              HasSubstr("western.srt -> " + folder.file("western.smi") + " (read as Western (Windows Latin 1))"));
  EXPECT_THAT(run.err, HasSubstr("unmarked.srt (read as Unicode (UTF-16LE))"));
  EXPECT_THAT(folder.read("western.smi"), HasSubstr("Don\xE2\x80\x99t, it\xE2\x80\x99s late."));
  EXPECT_EQ(folder.read("unmarked.srt"), "1\n00:00:01,000 --> 00:00:02,000\nHi\n\n");

  const std::string cut =
      folder.write("cut.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\n\xEA\xB0");
  // Found automatically, bytes that no encoding tried reads still fail.
  const std::string bad = folder.write("bad.srt", "1\n00:00:01,000 --> 00:00:02,000\n\x81 \n");
  ProgramRun automatic = runProgram(folder, {"--to", "smi", bad});
  EXPECT_EQ(automatic.exit, 1);
  EXPECT_THAT(automatic.err,
              HasSubstr("bad.srt: the text cannot be decoded in the input encoding (no encoding tried reads it"));
  ProgramRun named = runProgram(folder, {"--to", "smi", "--input-encoding", "utf-8", cut});
  EXPECT_EQ(named.exit, 0) << named.err;
  EXPECT_EQ(named.err, "subconv: warning: " + cut +
                           ": 1 byte sequence not valid in the input encoding was read as U+FFFD (on line 7)\n");
  EXPECT_THAT(folder.read("cut.smi"), HasSubstr("<P>\xEF\xBF\xBD\n"));
}

// Markup that is no tag is no text either.
TEST(SubconvProgram, CDATAInstructionsAndDoctypesAreNotShown) {
  TemporaryFolder folder;
  const std::string film = folder.write(
      "film.smi",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE sami>\n<SAMI><BODY>\n<SYNC Start=1000><P><![CDATA[<b>raw</b>]]>Hello"
      "<?note x?>\n<SYNC Start=2000><P><!DOCTYPE html>&nbsp;\n</BODY></SAMI>\n");
  ProgramRun run = runProgram(folder, {film});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("film.srt"), "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n");
}

TEST(SubconvProgram, ListsTheEncodingsCatalogue) {
  TemporaryFolder folder;
  ProgramRun result = runProgram(folder, {"--list-encodings"});
  EXPECT_EQ(result.exit, 0);
  EXPECT_EQ(result.err, "");
  std::vector<std::string> lines = linesOf(result.out);
  EXPECT_EQ(lines.size(), vq::availableEncodings().size());
  // The name a shell user types first: `cut -f1` gives names to paste.
  const std::regex shape("[a-z0-9_-]+\t0x[0-9a-f]+\t[^\t]+");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
  EXPECT_THAT(lines, ::testing::Contains("cp949\t0x80000422\tKorean (Windows, DOS)"));
  EXPECT_THAT(lines, ::testing::Contains("euc-kr\t0x80000940\tKorean (EUC)"));
  EXPECT_THAT(lines, ::testing::Contains("utf-8\t0x4\tUnicode (UTF-8)"));
  EXPECT_THAT(lines, ::testing::Contains("windows-1252\t0xc\tWestern (Windows Latin 1)"));
  EXPECT_THAT(lines, ::testing::Contains("shift_jis\t0x8\tJapanese (Shift JIS)"));
}

TEST(SubconvProgram, HelpAndVersionExitWithZero) {
  TemporaryFolder folder;
  // Help that was asked for goes to standard output with exit code 0, unlike the usage errors,
  // which go to standard error with 2.
  ProgramRun help = runProgram(folder, {"--help"});
  EXPECT_EQ(help.exit, 0);
  EXPECT_THAT(help.out, HasSubstr("Usage: subconv"));
  EXPECT_THAT(help.out, HasSubstr("Examples:"));
  ProgramRun version = runProgram(folder, {"--version"});
  EXPECT_EQ(version.exit, 0);
  EXPECT_THAT(version.out, ::testing::StartsWith("subconv "));
}

TEST(SubconvProgram, ConvertsALargeBatchOnSeveralThreads) {
  TemporaryFolder folder;
  std::vector<std::string> args = {"--verbose"};
  // The inputs are named f0 to f59 and given in counting order. Sorting by name would put f10
  // before f2, so the checks below can tell the two orders apart.
  for (int i = 0; i < 60; ++i) args.push_back(folder.write("f" + std::to_string(i) + ".smi", fixtures::koreanSAMI()));
  ProgramRun result = runProgram(folder, args);
  EXPECT_EQ(result.exit, 0) << result.err;
  std::vector<std::string> lines = linesOf(result.err);
  ASSERT_EQ(lines.size(), 61u);  // one per file and the summary; no bar in a file
  EXPECT_THAT(result.err, ::testing::Not(HasSubstr("\r")));
  // The lines must follow the order of the arguments, whichever file is finished first. Line i
  // therefore belongs to file i, and the summary comes last.
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i)], "subconv: " + folder.file("f" + std::to_string(i) + ".smi") + " -> " +
                                                      folder.file("f" + std::to_string(i) + ".srt") +
                                                      " (read as Korean (Windows, DOS))");
    EXPECT_EQ(folder.read("f" + std::to_string(i) + ".srt"), fixtures::koreanSubRip());
  }
}

// Each line of a --json report, parsed; a line that is not JSON fails the test.
std::vector<nlohmann::json> jsonLinesOf(const std::string& text) {
  std::vector<nlohmann::json> objects;
  for (const std::string& line : linesOf(text)) {
    try {
      objects.push_back(nlohmann::json::parse(line));
    } catch (const nlohmann::json::exception& error) {
      // The failure is recorded but the loop goes on, and the bad line is missing from the result.
      // Callers therefore assert the number of objects before they index into them.
      ADD_FAILURE() << "not JSON: " << line << " (" << error.what() << ")";
    }
  }
  return objects;
}

// A library folder: films at the top and a season below it, and what a
// folder walk must leave alone (hidden files, temporary files, other files,
// links into and out of the tree).
void writeLibrary(const TemporaryFolder& folder) {
  // Each entry below tests one rule of the walk. Other.SAMI has its extension in capitals,
  // .hidden.smi and .trash are hidden, and .film.srt.Xy12Ab has the look of an unfinished write.
  // link.smi is a relative link, so it resolves to film.smi in the same folder; linked leads out
  // of the tree to a real subtitle file.
  std::filesystem::create_directories(folder.file("library/Season 1"));
  std::filesystem::create_directories(folder.file("library/.trash"));
  std::filesystem::create_directories(folder.file("elsewhere"));
  folder.write("library/film.smi", fixtures::koreanSAMI());
  folder.write("library/Other.SAMI", fixtures::koreanSAMI());
  folder.write("library/poster.jpg", "not a subtitle");
  folder.write("library/.hidden.smi", fixtures::koreanSAMI());
  folder.write("library/.film.srt.Xy12Ab", "half a write");
  folder.write("library/.trash/old.smi", fixtures::koreanSAMI());
  folder.write("library/Season 1/e01.smi", fixtures::koreanSAMI());
  folder.write("elsewhere/outside.smi", fixtures::koreanSAMI());
  std::filesystem::create_symlink("film.smi", folder.file("library/link.smi"));
  std::filesystem::create_directory_symlink(folder.file("elsewhere"), folder.file("library/linked"));
}

TEST(SubconvProgram, AFolderConvertsTheSubtitleFilesDirectlyInIt) {
  TemporaryFolder folder;
  writeLibrary(folder);
  // Without -r the walk stays at the top level, so e01.smi in Season 1 must not be touched.
  ProgramRun run = runProgram(folder, {"--verbose", folder.file("library")});
  ASSERT_EQ(run.exit, 0) << run.err;
  const std::string readAsKorean = " (read as Korean (Windows, DOS))";
  // The files come in byte order of their names, where capitals precede small letters, so
  // Other.SAMI is before film.smi. Files that were passed over get no line and are not counted in
  // the summary.
  EXPECT_EQ(
      linesOf(run.err),
      (std::vector<std::string>{
          "subconv: " + folder.file("library/Other.SAMI") + " -> " + folder.file("library/Other.srt") + readAsKorean,
          "subconv: " + folder.file("library/film.smi") + " -> " + folder.file("library/film.srt") + readAsKorean,
          "subconv: 2 files: 2 written, 0 unchanged, 0 failed",
      }));
  EXPECT_EQ(folder.read("library/film.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("library/Other.srt"), fixtures::koreanSubRip());
  // These are the outputs that would appear if the walk went into a sub-folder, followed a link or
  // took a hidden or foreign file for an input.
  for (const char* untouched :
       {"library/Season 1/e01.srt", "library/.hidden.srt", "library/.trash/old.srt", "library/link.srt",
        "elsewhere/outside.srt", "library/poster.srt", "library/.film.srt"}) {
    EXPECT_FALSE(folder.exists(untouched)) << untouched;
  }
}

TEST(SubconvProgram, RecursiveDescendsWithoutFollowingLinksAndReportsEachFileAsJSON) {
  TemporaryFolder folder;
  writeLibrary(folder);
  folder.write("library/Season 1/e02.smi", "no cues here");
  ProgramRun run = runProgram(folder, {"-r", "--json", folder.file("library")});
  EXPECT_EQ(run.exit, 1);  // e02 has nothing to convert
  EXPECT_EQ(linesOf(run.err),
            (std::vector<std::string>{"subconv: " + folder.file("library/Season 1/e02.smi") + ": no subtitles found"}));
  std::vector<nlohmann::json> report = jsonLinesOf(run.out);
  ASSERT_EQ(report.size(), 4u) << run.out;
  const std::vector<std::string> inputs = {"library/Other.SAMI", "library/Season 1/e01.smi", "library/Season 1/e02.smi",
                                           "library/film.smi"};
  for (std::size_t i = 0; i < report.size(); ++i) {
    EXPECT_EQ(report[i]["input"], folder.file(inputs[i]));
    EXPECT_EQ(report[i].size(), 8u) << report[i];
    EXPECT_EQ(report[i]["warningCount"], 0) << report[i];
    EXPECT_TRUE(report[i]["warnings"].is_array()) << report[i];
  }
  EXPECT_EQ(report[1]["status"], "written");
  EXPECT_EQ(report[1]["output"], folder.file("library/Season 1/e01.srt"));
  EXPECT_EQ(report[1]["reason"], nullptr);
  EXPECT_EQ(report[1]["encoding"], "Korean (Windows, DOS)");
  EXPECT_EQ(report[1]["cues"], 1);
  EXPECT_EQ(report[2]["status"], "failed");
  EXPECT_EQ(report[2]["output"], nullptr);
  EXPECT_EQ(report[2]["reason"], "no subtitles found");
  EXPECT_EQ(report[2]["cues"], nullptr);
  EXPECT_EQ(folder.read("library/Season 1/e01.srt"), fixtures::koreanSubRip());
  EXPECT_FALSE(folder.exists("library/.trash/old.srt"));
  EXPECT_FALSE(folder.exists("elsewhere/outside.srt"));
  EXPECT_FALSE(folder.exists("library/linked/outside.srt"));
}

TEST(SubconvProgram, AFolderWithoutSubtitleFilesIsNamedAndSkipped) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.file("photos/2024"));
  folder.write("photos/a.jpg", "jpeg");
  ProgramRun plain = runProgram(folder, {folder.file("photos")});
  EXPECT_EQ(plain.exit, 0);
  EXPECT_EQ(plain.out, "");
  EXPECT_EQ(plain.err,
            "subconv: note: " + folder.file("photos") +
                " holds no subtitle files (.smi, .sami, .srt, .vtt); -r converts those in its sub-folders\n");

  // In the report it stands where it was given.
  const std::string first = folder.write("first.smi", fixtures::koreanSAMI());
  const std::string last = folder.write("last.smi", fixtures::koreanSAMI());
  ProgramRun json = runProgram(folder, {"--json", "-r", first, folder.file("photos"), last});
  EXPECT_EQ(json.exit, 0);
  std::vector<nlohmann::json> report = jsonLinesOf(json.out);
  ASSERT_EQ(report.size(), 3u) << json.out;
  EXPECT_EQ(report[0]["input"], first);
  EXPECT_EQ(report[1]["input"], folder.file("photos"));
  EXPECT_EQ(report[1]["status"], "skipped");
  EXPECT_EQ(report[1]["reason"], "no subtitle files (.smi, .sami, .srt) in the folder");
  EXPECT_EQ(report[2]["input"], last);
  EXPECT_FALSE(folder.exists("photos/a.srt"));
}

// UTF-16 little-endian with its byte-order mark, as the tool writes it.
std::string utf16le(const std::string& utf8) {
  return vq::encodeText(icu::UnicodeString::fromUTF8(utf8), vq::kEncodingUTF16LE).value_or("");
}

// fixtures::twoCueSubRip() as SAMI with Unix line ends.
constexpr const char* kTwoCueSAMI =
    "<SAMI>\n<HEAD>\n<TITLE></TITLE>\n<STYLE TYPE=\"text/css\"><!--\nP { font-family: sans-serif; text-align: center; "
    "}\n--></STYLE>\n</HEAD>\n<BODY>\n<SYNC Start=1000><P>One\n<SYNC Start=2000><P>&nbsp;\n<SYNC Start=3000><P>Two\n"
    "<SYNC Start=4500><P>&nbsp;\n</BODY>\n</SAMI>\n";

TEST(SubconvProgram, StandardInputGoesToStandardOutputByteForByte) {
  TemporaryFolder folder;
  const std::string sami = folder.write("in.smi", fixtures::koreanSAMI());
  const std::string subRip = folder.write("in.srt", fixtures::twoCueSubRip());
  const std::string noise = folder.write("noise.txt", "no cues");
  const std::string utf16 =
      folder.write("utf16.txt", utf16le("1\n00:00:01,000 --> 00:00:02,000\n" + fixtures::kGaUTF8 + "\n"));
  const struct {
    std::vector<std::string> args;
    std::string input;
    int exit;
    std::string out;
    std::string errHas;
  } cases[] = {
      {{"-"}, sami, 0, fixtures::koreanSubRip(), ""},
      {{"--from", "smi", "-"}, sami, 0, fixtures::koreanSubRip(), ""},
      {{"--to", "smi", "--output-encoding", "utf-16le", "-"}, subRip, 0, utf16le(kTwoCueSAMI), ""},
      // Re-timing in the input's own format changes the times, and only the line ends and the encoding
      // asked for, as it does for a file.
      {{"--offset", "1", "-"},
       subRip,
       0,
       "1\n00:00:02,000 --> 00:00:03,000\nOne\n\n2\n00:00:04,000 --> 00:00:05,500\nTwo\n",
       ""},
      {{"--offset", "1", "--line-ending", "windows", "-"},
       subRip,
       0,
       "1\r\n00:00:02,000 --> 00:00:03,000\r\nOne\r\n\r\n2\r\n00:00:04,000 --> 00:00:05,500\r\nTwo\r\n",
       ""},
      {{"--to", "srt", "--output-encoding", "same", "-"}, subRip, 0, fixtures::twoCueSubRip(), "left unchanged"},
      {{"--offset", "1", "--output-encoding", "cp949", "-"},
       utf16,
       0,
       vq::encodeText(icu::UnicodeString::fromUTF8("1\n00:00:02,000 --> 00:00:03,000\n" + fixtures::kGaUTF8 + "\n"),
                      vq::kEncodingDOSKorean)
           .value_or("?"),
       ""},
      {{"-"}, noise, 1, "", "subconv: standard input: no subtitles found"},
  };
  for (const auto& c : cases) {
    ProgramRun run = runProgram(folder, c.args, c.input);
    EXPECT_EQ(run.exit, c.exit) << c.args.back() << " " << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.errHas)) << c.args[0];
    EXPECT_EQ(run.out, c.out) << c.args[0];
  }
  EXPECT_EQ(folder.entryCount(), 4u);  // nothing written beside the inputs
}

TEST(SubconvProgram, StdoutWritesTheOneResultInsteadOfAFile) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  // Standard output must hold the document and nothing else, so that it can be piped on.
  ProgramRun run = runProgram(folder, {"--stdout", film});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, fixtures::koreanSubRip());
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(folder.exists("film.srt"));

  // A folder of one file is one input.
  std::filesystem::create_directories(folder.file("one"));
  folder.write("one/only.smi", fixtures::koreanSAMI());
  // The limit of one input applies after the folder has been walked, so a folder is accepted as
  // long as it holds one subtitle file.
  ProgramRun fromFolder = runProgram(folder, {"--stdout", folder.file("one")});
  EXPECT_EQ(fromFolder.exit, 0) << fromFolder.err;
  EXPECT_EQ(fromFolder.out, fixtures::koreanSubRip());
  EXPECT_FALSE(folder.exists("one/only.srt"));
}

TEST(SubconvProgram, StandardStreamOptionsThatCannotMeetAreUsageErrors) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  const std::string other = folder.write("other.smi", fixtures::koreanSAMI());
  // Each row needs at least two arguments, because the failure message below prints args[1]. The
  // last row names the test folder itself, which holds two subtitle files and so is more than one
  // input.
  const struct {
    std::vector<std::string> args;
    std::string errHas;
  } cases[] = {
      {{"--json", "-"}, "--json"},
      {{"--json", "--stdout", film}, "--json"},
      {{"-", "-"}, "standard input"},
      {{"-", film}, "standard input"},
      {{"--from", "srt", film}, "--from"},
      {{"--from", "txt", "-"}, "txt"},
      {{"--stdout", film, other}, "exactly one"},
      {{"--stdout", folder.file(".")}, "exactly one"},
  };
  for (const auto& c : cases) {
    // film is fed in as standard input for every row. A row with "-" thus has a valid document to
    // read, and the failure can only come from the options.
    ProgramRun run = runProgram(folder, c.args, film);
    EXPECT_EQ(run.exit, 2) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(run.out, "") << c.args[0];
    EXPECT_THAT(run.err, HasSubstr(c.errHas)) << c.args[0];
    EXPECT_THAT(run.err, HasSubstr("--help")) << c.args[0];
  }
  // Still just the two inputs: the conflict is found before a file is converted.
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST(SubconvProgram, JSONKeepsHumanMessagesOnStandardErrorAndStaysValidForAnyFileName) {
  TemporaryFolder folder;
  const std::string odd = folder.write("odd \"name\"\t\xB0\xA1.smi", fixtures::koreanSAMI());
  const std::string same = folder.write("same.srt", fixtures::twoCueSubRip());
  const std::string missing = folder.file("missing.smi");
  ProgramRun run = runProgram(folder, {"--json", odd, same, missing});
  EXPECT_EQ(run.exit, 1);
  EXPECT_THAT(run.err, HasSubstr("left unchanged"));
  EXPECT_THAT(run.err, HasSubstr(missing + ": cannot read the file"));
  std::vector<nlohmann::json> report = jsonLinesOf(run.out);
  ASSERT_EQ(report.size(), 3u) << run.out;
  // The name's code page 949 bytes are not UTF-8: each becomes U+FFFD.
  EXPECT_EQ(report[0]["input"], folder.file("odd \"name\"\t\xEF\xBF\xBD\xEF\xBF\xBD.smi"));
  EXPECT_EQ(report[0]["status"], "written");
  EXPECT_EQ(folder.read("odd \"name\"\t\xB0\xA1.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(report[1]["input"], same);
  EXPECT_EQ(report[1]["status"], "unchanged");
  EXPECT_EQ(report[1]["output"], nullptr);
  EXPECT_EQ(report[1]["reason"], "already SubRip and the offset is 0");
  EXPECT_EQ(report[1]["encoding"], "Unicode (UTF-8)");
  EXPECT_EQ(report[1]["cues"], 2);
  EXPECT_EQ(report[2]["input"], missing);
  EXPECT_EQ(report[2]["status"], "failed");
  EXPECT_EQ(report[2]["reason"], "cannot read the file: No such file or directory");
  EXPECT_EQ(report[2]["encoding"], nullptr);
}

TEST(SubconvProgram, TheReadmesSwapExampleLeavesBothFormatsOfAFilmWhole) {
  // subconv --to other --output-encoding same --line-ending windows *.smi *.srt
  TemporaryFolder folder;
  const std::string smi = folder.write("film.smi", fixtures::koreanSAMI());
  const std::string srt = folder.write("film.srt", fixtures::twoCueSubRip());
  // With --to other each file turns into the other format: film.smi would become film.srt and
  // film.srt would become film.smi. Either write would destroy an input of the same batch, so both
  // files are refused.
  ProgramRun run =
      runProgram(folder, {"--to", "other", "--output-encoding", "same", "--line-ending", "windows", smi, srt});
  EXPECT_EQ(run.exit, 1);
  const std::vector<std::string> lines = linesOf(run.err);
  ASSERT_EQ(lines.size(), 2u) << run.err;
  // Each line names the file that would have been lost, and the lines follow the order of the
  // arguments.
  EXPECT_EQ(lines[0], "subconv: " + smi + ": the output would replace another input of this batch (" + srt + ")");
  EXPECT_EQ(lines[1], "subconv: " + srt + ": the output would replace another input of this batch (" + smi + ")");
  EXPECT_EQ(folder.read("film.smi"), fixtures::koreanSAMI());
  EXPECT_EQ(folder.read("film.srt"), fixtures::twoCueSubRip());
  EXPECT_EQ(folder.entryCount(), 2u);
}

TEST(SubconvProgram, ReTimingASamiFileRewritesItAndLeavesTheSmiBesideItAlone) {
  TemporaryFolder folder;
  const std::string sami = folder.write("film.sami", fixtures::koreanSAMI());
  folder.write("film.smi", "an unrelated file");
  // The input is SAMI already, so it is rewritten under its own name. Building the output name
  // from the base name and .smi would overwrite the unrelated film.smi.
  ProgramRun run = runProgram(folder, {"--to", "smi", "--offset", "1", sami});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("film.smi"), "an unrelated file");
  // Only the sync times change.
  std::string expected = fixtures::koreanSAMI();
  // Both texts are ten characters long, so nothing after them moves. If the fixture lost one of
  // these times, find would return npos and replace would throw, failing the test instead of
  // comparing against unshifted text.
  expected.replace(expected.find("Start=1000"), 10, "Start=2000");
  expected.replace(expected.find("Start=2500"), 10, "Start=3500");
  EXPECT_EQ(folder.read("film.sami"), expected);
}

TEST(SubconvProgram, ConcurrentRunsOnOneFileTakeTurnsAndLoseNoShift) {
  TemporaryFolder folder;
  const std::string cues = folder.write("cues.srt", fixtures::twoCueSubRip());
  // Taken before the runs start: the waiters are counted by inode, and once a run replaces
  // cues.srt the path leads to a different file.
  const ino_t inode = lockwaiters::inodeOf(cues);
  // Holding the lock makes both runs wait for it on the same file; each then
  // finds the file replaced by the run before and shifts the new one.
  auto held = std::make_unique<vq::FileLock>(cues);
  // This has to hold before a program is started. Stopping here leaves no child process behind.
  ASSERT_EQ(held->state(), vq::FileLock::State::Locked);
  // The two runs overlap in one folder, so they need different tags to keep their captured output
  // apart.
  const pid_t first = startProgram(folder, {"--offset", "1", cues}, "1");
  const pid_t second = startProgram(folder, {"--offset", "1", cues}, "2");
  // Both runs must be waiting before the lock is let go; otherwise the first could finish before
  // the second had started, and nothing would be contended. This check does not stop the test, so
  // the lock is still released and both processes are waited for.
  EXPECT_TRUE(lockwaiters::waitForWaiters(inode, 2));
  held.reset();
  const ProgramRun one = finishProgram(folder, first, "1");
  const ProgramRun two = finishProgram(folder, second, "2");
  EXPECT_EQ(one.exit, 0) << one.err;
  EXPECT_EQ(two.exit, 0) << two.err;
  // Two shifts of one second take the first cue from 1 to 3 seconds. Had both runs worked from the
  // original file, one shift would be lost and the cue would start at 2.
  EXPECT_EQ(folder.read("cues.srt"),
            "1\n00:00:03,000 --> 00:00:04,000\nOne\n\n2\n00:00:05,000 --> 00:00:06,500\nTwo\n");
}

TEST(SubconvProgram, AnOutputFolderIsMadeAndTakesEveryOutputLeavingTheInputsAlone) {
  TemporaryFolder folder;
  std::filesystem::create_directories(folder.file("one"));
  std::filesystem::create_directories(folder.file("two"));
  const std::string film = folder.write("one/film.smi", fixtures::koreanSAMI());
  const std::string cues = folder.write("two/cues.srt", fixtures::twoCueSubRip());
  const std::string twin = folder.write("two/film.sami", fixtures::koreanSAMI());
  const std::string out = folder.file("made/subs");

  ProgramRun run = runProgram(folder, {"-o", out, "--offset", "1", film, cues});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("made/subs/film.srt"), "1\n00:00:02,000 --> 00:00:03,500\n" + fixtures::kGaUTF8 + "\nA\n\n");
  EXPECT_EQ(folder.read("made/subs/cues.srt"),
            "1\n00:00:02,000 --> 00:00:03,000\nOne\n\n2\n00:00:04,000 --> 00:00:05,500\nTwo\n");
  EXPECT_EQ(folder.read("one/film.smi"), fixtures::koreanSAMI());
  EXPECT_EQ(folder.read("two/cues.srt"), fixtures::twoCueSubRip());
  EXPECT_FALSE(folder.exists("one/film.srt"));

  // Two inputs of one name from two folders would meet there: both fail.
  std::filesystem::remove(folder.file("made/subs/film.srt"));
  ProgramRun meet = runProgram(folder, {"--output-dir", out, film, twin});
  EXPECT_EQ(meet.exit, 1);
  EXPECT_EQ(linesOf(meet.err).size(), 2u) << meet.err;
  EXPECT_THAT(meet.err, HasSubstr("another input of this batch would write the same output (" + out +
                                  "/film.srt, also the output of " + twin + ")"));
  EXPECT_FALSE(folder.exists("made/subs/film.srt"));
}

TEST(SubconvProgram, AnOutputFolderKeepsTheShapeOfAWalkedTree) {
  TemporaryFolder folder;
  writeLibrary(folder);
  const std::string out = folder.file("subs");

  // The part of the path below the folder named is kept: library/Season 1/e01.smi goes to
  // subs/Season 1/e01.srt. Were it dropped, episodes of the same name from two seasons would
  // collide.
  ProgramRun dry = runProgram(folder, {"--dry-run", "-r", "-o", out, folder.file("library")});
  ASSERT_EQ(dry.exit, 0) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr(folder.file("library/Season 1/e01.smi") + " -> " + out + "/Season 1/e01.srt\n"));
  // A dry run must not even create the output folder.
  EXPECT_FALSE(folder.exists("subs"));

  ProgramRun run = runProgram(folder, {"-r", "-o", out, folder.file("library")});
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(folder.read("subs/film.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("subs/Other.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("subs/Season 1/e01.srt"), fixtures::koreanSubRip());
  EXPECT_FALSE(folder.exists("subs/e01.srt"));
  EXPECT_FALSE(folder.exists("library/Season 1/e01.srt"));

  // Files named one by one go to the top of the folder, as before.
  ProgramRun named = runProgram(folder, {"-o", folder.file("flat"), folder.file("library/Season 1/e01.smi")});
  ASSERT_EQ(named.exit, 0) << named.err;
  EXPECT_EQ(folder.read("flat/e01.srt"), fixtures::koreanSubRip());
}

TEST(SubconvProgram, NoClobberSkipsFilesWhoseOutputExistsAndSaysSo) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  folder.write("film.srt", "my own subtitles");
  const std::string other = folder.write("other.smi", fixtures::koreanSAMI());
  const std::string cues = folder.write("cues.srt", fixtures::twoCueSubRip());

  // The three inputs meet three cases: film has an output already and is skipped, other is
  // converted, and cues is SubRip with offset 0 and so has nothing to write. None of them is a
  // failure, hence exit code 0.
  ProgramRun run = runProgram(folder, {"-n", "--offset", "0", film, other, cues});
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_THAT(run.err, HasSubstr("subconv: note: " + film + " skipped: the output exists and is not replaced (" +
                                 folder.file("film.srt") + ")"));
  EXPECT_EQ(folder.read("film.srt"), "my own subtitles");
  EXPECT_EQ(folder.read("other.srt"), fixtures::koreanSubRip());

  // Re-timing in place would replace the input itself: not with -n.
  ProgramRun retime = runProgram(folder, {"--no-clobber", "--offset", "1", cues});
  EXPECT_EQ(retime.exit, 0);
  EXPECT_THAT(retime.err, HasSubstr(cues + " skipped: the output exists"));
  EXPECT_EQ(folder.read("cues.srt"), fixtures::twoCueSubRip());
}

TEST(SubconvProgram, ADryRunPrintsThePlanAndWritesNothing) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  const std::string sami = folder.write("film.sami", fixtures::koreanSAMI());
  const std::string cues = folder.write("cues.srt", fixtures::twoCueSubRip());
  const std::string sole = folder.write("sole.smi", fixtures::koreanSAMI());
  const std::size_t entries = folder.entryCount();

  ProgramRun run =
      runProgram(folder, {"--dry-run", sole, film, sami, cues, folder.file("./sole.smi"), folder.file("missing.srt")});
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(linesOf(run.out),
            (std::vector<std::string>{
                sole + " -> " + folder.file("sole.srt"),
                film + ": fails: another input of this batch would write the same output (" + folder.file("film.srt") +
                    ", also the output of " + sami + ")",
                sami + ": fails: another input of this batch would write the same output (" + folder.file("film.srt") +
                    ", also the output of " + film + ")",
                cues + ": unchanged (already in the output format, offset 0)",
                folder.file("./sole.smi") + ": skipped: the same file is named earlier in this batch (" + sole + ")",
                folder.file("missing.srt") + ": fails: cannot read the file (No such file or directory)",
            }));
  EXPECT_EQ(folder.entryCount(), entries);

  ProgramRun clean = runProgram(folder, {"--dry-run", "--offset", "2", "-o", folder.file("never"), cues});
  EXPECT_EQ(clean.exit, 0);
  EXPECT_EQ(clean.out, cues + " -> " + folder.file("never/cues.srt") + "\n");
  EXPECT_FALSE(folder.exists("never"));
  EXPECT_EQ(folder.read("cues.srt"), fixtures::twoCueSubRip());
}

}  // namespace
