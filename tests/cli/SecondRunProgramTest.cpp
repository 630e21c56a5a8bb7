// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv run twice over one folder, as a nightly script runs it:
// the second run finds the first one's outputs among its inputs.

#include "SubtitleFixtures.h"
#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

ProgramRun subconv(const TemporaryFolder& folder, std::vector<std::string> args) {
  const fs::path outPath = folder.path().parent_path() / (folder.path().filename().string() + ".out");
  const fs::path errPath = folder.path().parent_path() / (folder.path().filename().string() + ".err");
  args.push_back(folder.path().string());
  return testsupport::finishProcess(testsupport::startProcess(SUBCONV_PROGRAM, args, "/dev/null", outPath, errPath),
                                    outPath, errPath);
}

// Every file of the folder and its bytes.
std::map<std::string, std::string> contents(const TemporaryFolder& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
    files[entry.path().filename().string()] = folder.read(entry.path().filename().string());
  return files;
}

TEST(SecondRun, TheSameFolderConvertedAgainGivesTheSameFilesAndExitsWithZero) {
  const struct {
    std::vector<std::string> options;
    std::string spoilt;                       // an output of the first run, changed before the second
    std::vector<std::string> reTimedInPlace;  // inputs in the output format, shifted again on each run
  } cases[] = {
      {{}, "film.srt", {}},
      {{"--offset", "1.5"}, "film.srt", {"other.srt"}},
      {{"--to", "srt", "--keep-styling", "--output-encoding", "cp949", "--line-ending", "windows"}, "film.srt", {}},
      {{"--split-languages"}, "bilingual.ko.srt", {}},
      {{"--split-languages", "--offset", "-0.5"}, "bilingual.en.srt", {"other.srt"}},
      {{"--to", "smi", "--offset", "2"}, "other.smi", {"film.smi", "bilingual.smi"}},
  };
  for (const auto& c : cases) {
    const std::string shown = ::testing::PrintToString(c.options);
    TemporaryFolder folder;
    folder.write("film.smi", fixtures::koreanSAMI());
    folder.write("bilingual.smi", fixtures::bilingualKoreanSAMI(0));
    folder.write("other.srt", fixtures::twoCueSubRip());
    ProgramRun first = subconv(folder, c.options);
    ASSERT_EQ(first.exit, 0) << shown << ": " << first.err;
    const std::map<std::string, std::string> afterFirst = contents(folder);
    ASSERT_TRUE(afterFirst.count(c.spoilt)) << shown;

    // New films were added since, and an output was spoilt: it is written again.
    folder.write("new.smi", fixtures::koreanSAMI());
    folder.write(c.spoilt, c.spoilt.ends_with(".smi") ? "<SAMI><BODY><SYNC Start=9000><P>stale</BODY></SAMI>"
                                                      : "1\n00:00:09,000 --> 00:00:10,000\nstale\n");
    ProgramRun second = subconv(folder, c.options);
    EXPECT_EQ(second.exit, 0) << shown << ": " << second.err;
    EXPECT_THAT(second.err, Not(HasSubstr("skipped"))) << shown;  // a run's own outputs go without a note
    std::map<std::string, std::string> afterSecond = contents(folder);
    EXPECT_GT(afterSecond.size(), afterFirst.size()) << shown;  // new.smi and its outputs
    for (const auto& [name, bytes] : afterFirst) {
      const bool shifted = std::find(c.reTimedInPlace.begin(), c.reTimedInPlace.end(), name) != c.reTimedInPlace.end();
      if (shifted) {
        EXPECT_NE(afterSecond[name], bytes) << shown << ": " << name;
      } else {
        EXPECT_EQ(afterSecond[name], bytes) << shown << ": " << name;
      }
    }
  }
}

TEST(SecondRun, WithNoClobberEveryOutputOfTheFirstRunIsKept) {
  TemporaryFolder folder;
  folder.write("film.smi", fixtures::koreanSAMI());
  folder.write("bilingual.smi", fixtures::bilingualKoreanSAMI(0));
  ASSERT_EQ(subconv(folder, {"--split-languages"}).exit, 0);
  folder.write("film.srt", "mine");
  const std::map<std::string, std::string> before = contents(folder);
  ProgramRun kept = subconv(folder, {"-n", "--split-languages", "--verbose"});
  EXPECT_EQ(kept.exit, 0) << kept.err;
  EXPECT_THAT(kept.err, HasSubstr("film.srt skipped: it is the output of another input of this batch"));
  EXPECT_THAT(kept.err, HasSubstr("bilingual.ko.srt skipped: it is the output of another input of this batch"));
  EXPECT_THAT(kept.err, HasSubstr("film.smi skipped: the output exists"));
  EXPECT_THAT(kept.err, HasSubstr("bilingual.smi skipped: the output exists"));
  EXPECT_EQ(contents(folder), before);

  // The dry run lists such a file as skipped, with its input; nothing fails.
  ProgramRun dry = subconv(folder, {"--dry-run", "--split-languages"});
  EXPECT_EQ(dry.exit, 0) << dry.err;
  EXPECT_THAT(dry.out, HasSubstr("film.srt: skipped: it is the output of another input of this batch"));
  EXPECT_EQ(folder.read("film.srt"), "mine");
}

TEST(SecondRun, ARealConflictStillFailsAndLeavesEveryFileAsItWas) {
  const struct {
    const char* name;
    std::vector<std::pair<const char*, std::string>> files;
    std::vector<std::string> options;
    const char* older;  // a file modified before the others
    std::vector<std::string> errHas;
  } cases[] = {
      {"two inputs would write one output",
       {{"film.smi", fixtures::koreanSAMI()}, {"film.sami", fixtures::bilingualKoreanSAMI(0)}},
       {},
       nullptr,
       {"film.smi: another input of this batch would write the same output", "film.sami: another input"}},
      {"two inputs would write the output a first run wrote",
       {{"film.smi", fixtures::koreanSAMI()},
        {"film.sami", fixtures::bilingualKoreanSAMI(0)},
        {"film.srt", fixtures::koreanSubRip()}},
       {},
       nullptr,
       {"film.smi: another input of this batch would write the same output", "film.sami: another input"}},
      {"an output that holds SAMI",
       {{"film.smi", fixtures::koreanSAMI()}, {"film.srt", fixtures::bilingualKoreanSAMI(0)}},
       {},
       nullptr,
       {"film.smi: the output would replace another input of this batch"}},
      {"an output older than its input",
       {{"film.smi", fixtures::koreanSAMI()}, {"film.srt", fixtures::twoCueSubRip()}},
       {},
       "film.srt",
       {"film.smi: the output would replace another input of this batch"}},
      {"each the other's output",
       {{"film.smi", fixtures::koreanSAMI()}, {"film.srt", fixtures::twoCueSubRip()}},
       {"--to", "other"},
       nullptr,
       {"film.smi: the output would replace another input of this batch",
        "film.srt: the output would replace another input of this batch"}},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    for (const auto& [name, bytes] : c.files) folder.write(name, bytes);
    if (c.older) fs::last_write_time(folder.file(c.older), fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::map<std::string, std::string> before = contents(folder);
    ProgramRun run = subconv(folder, c.options);
    EXPECT_EQ(run.exit, 1) << c.name;
    for (const std::string& text : c.errHas) EXPECT_THAT(run.err, HasSubstr(text)) << c.name;
    EXPECT_EQ(contents(folder), before) << c.name;
  }
}

}  // namespace
