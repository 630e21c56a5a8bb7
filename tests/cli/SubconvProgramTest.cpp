// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built subconv binary on files made by the test.

#include "SubtitleFixtures.h"
#include "kit/TextEncoding.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <regex>
#include <sstream>

using ::testing::HasSubstr;
using testsupport::TemporaryFolder;

namespace {

struct ProgramRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Runs subconv with `args` in a pinned UTF-8 locale, standard output and
// error captured through files in `folder`.
ProgramRun runProgram(const TemporaryFolder& folder, const std::vector<std::string>& args) {
  std::vector<std::string> argStore = {SUBCONV_PROGRAM};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::string lang = "LANG=C.UTF-8";
  std::string lcAll = "LC_ALL=C.UTF-8";
  std::string path = "PATH=/usr/bin:/bin";
  char* envp[] = {lang.data(), lcAll.data(), path.data(), nullptr};

  const std::string outPath = folder.file(".stdout");
  const std::string errPath = folder.file(".stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  ProgramRun run;
  const int spawned = posix_spawn(&pid, SUBCONV_PROGRAM, &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << SUBCONV_PROGRAM;
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = folder.read(".stdout");
  run.err = folder.read(".stderr");
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(SubconvProgram, ConvertsKoreanSAMIToUTF8SubRipAndBack) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());

  ProgramRun toSubRip = runProgram(folder, {film});
  ASSERT_EQ(toSubRip.exit, 0) << toSubRip.err;
  EXPECT_EQ(toSubRip.out, "");
  EXPECT_EQ(toSubRip.err, "");
  EXPECT_EQ(folder.read("film.srt"), fixtures::koreanSubRip());

  // Back to SAMI in code page 949; film.smi is replaced by the new document.
  ProgramRun toSAMI = runProgram(folder, {"--to", "smi", "--output-encoding", "cp949", folder.file("film.srt")});
  ASSERT_EQ(toSAMI.exit, 0) << toSAMI.err;
  const std::string sami = folder.read("film.smi");
  EXPECT_EQ(sami.rfind("<sami>\n<head>", 0), 0u) << sami;
  EXPECT_THAT(sami, ::testing::EndsWith(fixtures::koreanSAMIBodyFromSubRip()));
  EXPECT_EQ(sami.find(fixtures::kGaUTF8), std::string::npos);

  // And that document gives the same SubRip again.
  std::filesystem::remove(folder.file("film.srt"));
  ProgramRun again = runProgram(folder, {folder.file("film.smi")});
  ASSERT_EQ(again.exit, 0) << again.err;
  EXPECT_EQ(folder.read("film.srt"), fixtures::koreanSubRip());
}

TEST(SubconvProgram, ExitCodesTellSuccessFailureAndUsageApart) {
  TemporaryFolder folder;
  const std::string good = folder.write("good.smi", fixtures::koreanSAMI());
  const std::string bad = folder.write("bad.smi", "just words, no cues");
  const std::string other = folder.write("other.smi", fixtures::koreanSAMI());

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
  ProgramRun usage = runProgram(folder, {"--offset", "1.5s", good});
  EXPECT_EQ(usage.exit, 2);
  EXPECT_THAT(usage.err, HasSubstr("1.5s"));
  EXPECT_FALSE(folder.exists("good.srt"));

  ProgramRun none = runProgram(folder, {});
  EXPECT_EQ(none.exit, 2);
}

TEST(SubconvProgram, LeavesASameFormatFileWithoutOffsetAloneWithANote) {
  TemporaryFolder folder;
  const std::string cues = folder.write("cues.srt", fixtures::twoCueSubRip());
  ProgramRun result = runProgram(folder, {"--output-encoding", "utf-16le", "--line-ending", "windows", cues});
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

  ProgramRun late = runProgram(folder, {"--offset", "400000", partly});
  EXPECT_EQ(late.exit, 2);
  EXPECT_THAT(late.err, HasSubstr("99:59:59.999"));
}

TEST(SubconvProgram, ListsTheEncodingsCatalogue) {
  TemporaryFolder folder;
  ProgramRun result = runProgram(folder, {"--list-encodings"});
  EXPECT_EQ(result.exit, 0);
  EXPECT_EQ(result.err, "");
  std::vector<std::string> lines = linesOf(result.out);
  EXPECT_EQ(lines.size(), vq::availableEncodings().size());
  const std::regex shape("0x[0-9a-f]+\t[^\t]+");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
  EXPECT_THAT(lines, ::testing::Contains("0x80000422\tKorean (Windows, DOS)"));
  EXPECT_THAT(lines, ::testing::Contains("0x80000940\tKorean (EUC)"));
  EXPECT_THAT(lines, ::testing::Contains("0x4\tUnicode (UTF-8)"));
}

TEST(SubconvProgram, HelpAndVersionExitWithZero) {
  TemporaryFolder folder;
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
  for (int i = 0; i < 60; ++i) args.push_back(folder.write("f" + std::to_string(i) + ".smi", fixtures::koreanSAMI()));
  ProgramRun result = runProgram(folder, args);
  EXPECT_EQ(result.exit, 0) << result.err;
  std::vector<std::string> lines = linesOf(result.err);
  ASSERT_EQ(lines.size(), 61u);  // one per file and the summary; no bar in a file
  EXPECT_THAT(result.err, ::testing::Not(HasSubstr("\r")));
  for (int i = 0; i < 60; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i)], "subconv: " + folder.file("f" + std::to_string(i) + ".smi") + " -> " +
                                                      folder.file("f" + std::to_string(i) + ".srt"));
    EXPECT_EQ(folder.read("f" + std::to_string(i) + ".srt"), fixtures::koreanSubRip());
  }
}

}  // namespace
