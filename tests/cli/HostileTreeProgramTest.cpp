// The built subconv where the environment is hostile to it: a low limit on
// open files, names that hold terminal escapes, folders it may not read.

#include "SubtitleFixtures.h"
#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::TemporaryFolder;

namespace {

using Outcome = testsupport::ProgramRun;

// Runs `program` with `args`, what it prints caught in `folder`.
Outcome run(const TemporaryFolder& folder, const std::string& program, const std::vector<std::string>& args) {
  return testsupport::runCaughtIn(folder, program, args);
}

Outcome subconv(const TemporaryFolder& folder, const std::vector<std::string>& args) {
  return run(folder, SUBCONV_PROGRAM, args);
}

// subconv under `ulimit -n LIMIT`, set by the shell that then becomes it.
Outcome subconvWithOpenFileLimit(const TemporaryFolder& folder, int limit, std::vector<std::string> args) {
  args.insert(args.begin(), {"-c", "ulimit -n " + std::to_string(limit) + " && exec \"$0\" \"$@\"", SUBCONV_PROGRAM});
  return run(folder, "/bin/bash", args);
}

TEST(HostileTreeProgram, JobsPastTheOpenFileLimitAreLoweredWithANoteAndEveryFileConverts) {
  TemporaryFolder folder;
  fs::create_directories(folder.file("films"));
  constexpr int kFilms = 240;
  for (int i = 0; i < kFilms; ++i) folder.write("films/film" + std::to_string(i) + ".smi", fixtures::koreanSAMI());

  // Re-timing in place holds each input's lock as well.
  Outcome converted = subconvWithOpenFileLimit(folder, 64, {"-j", "200", folder.file("films")});
  EXPECT_EQ(converted.exit, 0) << converted.err;
  EXPECT_THAT(converted.err, HasSubstr("subconv: note: -j 200 lowered to "));
  EXPECT_THAT(converted.err, HasSubstr("the open-file limit (ulimit -n) is 64"));
  EXPECT_THAT(converted.err, Not(HasSubstr("cannot")));
  for (int i = 0; i < kFilms; ++i)
    ASSERT_EQ(folder.read("films/film" + std::to_string(i) + ".srt"), fixtures::koreanSubRip()) << i;

  Outcome retimed = subconvWithOpenFileLimit(folder, 64, {"-j", "200", "--offset", "1", "-r", folder.file("films")});
  EXPECT_EQ(retimed.exit, 0) << retimed.err;
  EXPECT_THAT(retimed.err, Not(HasSubstr("cannot")));

  // Under the limit nothing is said.
  Outcome few = subconvWithOpenFileLimit(folder, 64, {"-j", "2", "--dry-run", folder.file("films")});
  EXPECT_EQ(few.exit, 0) << few.err;
  EXPECT_THAT(few.err, Not(HasSubstr("lowered")));
}

TEST(HostileTreeProgram, ANameHoldingEscapeAndNewlineIsShownEscapedInTextAndJSON) {
  TemporaryFolder folder;
  // A name that would retitle the terminal and forge a second report line.
  const std::string stem = "film\x1b]0;owned\x07\nsubconv: x.smi -> x";
  const std::string shownStem = "film\\x1b]0;owned\\x07\\nsubconv: x.smi -> x";
  const std::string good = folder.write(stem + ".smi", fixtures::koreanSAMI());
  const std::string bad = folder.write(stem + "\xff.srt", "not a subtitle");
  const std::string shownGood = folder.file(shownStem + ".smi");
  const std::string shownBad = folder.file(shownStem + "\\xff.srt");

  Outcome converted = subconv(folder, {"-v", good, bad});
  EXPECT_EQ(converted.exit, 1);
  EXPECT_THAT(converted.err, HasSubstr("subconv: " + shownGood + " -> " + folder.file(shownStem + ".srt")));
  EXPECT_THAT(converted.err, HasSubstr("subconv: " + shownBad + ": "));
  EXPECT_EQ(converted.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(converted.err.find('\xff'), std::string::npos);
  EXPECT_EQ(folder.read(stem + ".srt"), fixtures::koreanSubRip());

  Outcome planned = subconv(folder, {"--dry-run", "--to", "smi", folder.file(stem + ".srt")});
  EXPECT_EQ(planned.exit, 0) << planned.err;
  EXPECT_EQ(planned.out, folder.file(shownStem + ".srt") + " -> " + shownGood + "\n");

  Outcome reported = subconv(folder, {"--json", "--dry-run", good});
  EXPECT_EQ(reported.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(reported.out.find('\x07'), std::string::npos);
  EXPECT_THAT(reported.out, HasSubstr("film\\u001b]0;owned\\u0007\\nsubconv"));
  std::istringstream lines(reported.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(nlohmann::json::parse(line).at("input").get<std::string>(), good);
  EXPECT_FALSE(std::getline(lines, line));
}

TEST(HostileTreeProgram, AFolderThatCannotBeReadFailsTheRunAndTheRestConverts) {
  TemporaryFolder folder;
  fs::create_directories(folder.file("films/locked"));
  folder.write("films/good.smi", fixtures::koreanSAMI());
  folder.write("films/locked/hidden.smi", fixtures::koreanSAMI());
  std::vector<std::string> args = {"-r", folder.file("films")};
  Outcome converted;
  if (::geteuid() == 0) {
    // root reads any folder: run as nobody, who owns the tree.
    for (const char* name : {"", "films", "films/good.smi", "films/locked", "films/locked/hidden.smi"})
      ASSERT_EQ(::chown(folder.file(name).c_str(), 65534, 65534), 0) << name;
    ASSERT_EQ(::chmod(folder.file("").c_str(), 0755), 0);
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", SUBCONV_PROGRAM});
  }
  ASSERT_EQ(::chmod(folder.file("films/locked").c_str(), 0), 0);
  converted = ::geteuid() == 0 ? run(folder, "/usr/bin/setpriv", args) : subconv(folder, args);
  ::chmod(folder.file("films/locked").c_str(), 0755);
  EXPECT_EQ(converted.exit, 1) << converted.err;
  EXPECT_THAT(converted.err,
              HasSubstr("subconv: " + folder.file("films/locked") + ": cannot read the folder (Permission denied)"));
  EXPECT_EQ(folder.read("films/good.srt"), fixtures::koreanSubRip());
  EXPECT_FALSE(folder.exists("films/locked/hidden.srt"));
}

TEST(HostileTreeProgram, TwoOutputsThatAreLinksToDevNullAreEachReplacedNotACollision) {
  TemporaryFolder folder;
  const std::string a = folder.write("a.smi", fixtures::koreanSAMI());
  const std::string b = folder.write("b.smi", fixtures::koreanSAMI());
  fs::create_symlink("/dev/null", folder.file("a.srt"));
  fs::create_symlink("/dev/null", folder.file("b.srt"));
  Outcome converted = subconv(folder, {a, b});
  EXPECT_EQ(converted.exit, 0) << converted.err;
  EXPECT_EQ(converted.err, "");
  for (const char* name : {"a.srt", "b.srt"}) {
    EXPECT_FALSE(fs::is_symlink(folder.file(name))) << name;
    EXPECT_EQ(folder.read(name), fixtures::koreanSubRip()) << name;
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(HostileTreeProgram, ALinkPlantedInTheOutputFolderIsRefusedNotFollowed) {
  TemporaryFolder folder;
  fs::create_directories(folder.file("films/Season 1/Extras"));
  fs::create_directories(folder.file("out"));
  fs::create_directories(folder.file("elsewhere"));
  folder.write("films/top.smi", fixtures::koreanSAMI());
  folder.write("films/Season 1/e01.smi", fixtures::koreanSAMI());
  folder.write("films/Season 1/Extras/e00.smi", fixtures::koreanSAMI());
  fs::create_directory_symlink(folder.file("elsewhere"), folder.file("out/Season 1"));

  Outcome converted = subconv(folder, {"-r", "-o", folder.file("out"), folder.file("films")});
  EXPECT_EQ(converted.exit, 1);
  for (const char* name : {"e01.smi", "Extras/e00.smi"}) {
    EXPECT_THAT(converted.err, HasSubstr(folder.file("films/Season 1/") + name + ": "));
  }
  EXPECT_THAT(converted.err, HasSubstr("cannot make the folder " + folder.file("out/Season 1") +
                                       ": a symbolic link is there, which is not followed"));
  EXPECT_EQ(folder.read("out/top.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(fs::directory_iterator(folder.file("elsewhere")), fs::directory_iterator());
  EXPECT_TRUE(fs::is_symlink(folder.file("out/Season 1")));

  // Without the link the tree is made, level by level.
  fs::remove(folder.file("out/Season 1"));
  Outcome again = subconv(folder, {"-r", "-o", folder.file("out"), folder.file("films")});
  EXPECT_EQ(again.exit, 0) << again.err;
  EXPECT_EQ(folder.read("out/Season 1/Extras/e00.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("out/Season 1/e01.srt"), fixtures::koreanSubRip());
}

}  // namespace
