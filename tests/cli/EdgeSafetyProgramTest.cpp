// The built subconv at the edges a hostile environment probes: endless
// standard input, a reader that goes away, a style sheet of thousands of
// classes, the debris of a killed run.

#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

// Runs `script` in bash, with $1 the built subconv, in `folder`.
ProgramRun shell(const TemporaryFolder& folder, const std::string& script, const std::string& input = "/dev/null") {
  const std::string out = folder.path().string() + ".out";
  const std::string err = folder.path().string() + ".err";
  return testsupport::finishProcess(testsupport::startProcess("/bin/bash", {"-c", script, "bash", SUBCONV_PROGRAM},
                                                              input, out, err, folder.path().string()),
                                    out, err);
}

ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args,
                   const std::string& input = "/dev/null") {
  return testsupport::runInFolder(SUBCONV_PROGRAM, folder, args, input);
}

// A UTF-8 SAMI film of `cues` cues, a second apart.
std::string longSAMI(int cues) {
  std::string text = "<SAMI>\r\n<BODY>\r\n";
  for (int i = 0; i < cues; ++i)
    text += "<SYNC Start=" + std::to_string(1000 * (i + 1)) + "><P>Line " + std::to_string(i) + " of the film\r\n";
  return text + "</BODY>\r\n</SAMI>\r\n";
}

// A SAMI film whose style sheet declares `classes` classes of languages of
// their own, each with one paragraph.
std::string manyLanguagesSAMI(int classes) {
  std::string sheet;
  std::string body;
  for (int i = 0; i < classes; ++i) {
    const std::string name = "C" + std::to_string(i);
    sheet += "." + name + " { Name: L" + std::to_string(i) + "; lang: x" + std::to_string(i) + "; }\r\n";
    body += "<SYNC Start=" + std::to_string(1000 + i) + "><P Class=" + name + ">text " + std::to_string(i) + "\r\n";
  }
  return "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n" + sheet +
         "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n" + body + "</BODY>\r\n</SAMI>\r\n";
}

TEST(EdgeSafetyProgram, StandardInputPastTheLimitFailsWithNothingWritten) {
  TemporaryFolder folder;
  // Just past the limit, then an endless stream: both end at the limit.
  const ProgramRun bounded = shell(folder, "head -c $((256 * 1024 * 1024 + 1)) /dev/zero | \"$1\" -");
  EXPECT_EQ(bounded.exit, 1);
  EXPECT_EQ(bounded.err, "subconv: standard input too large (the limit is 256 MB)\n");
  EXPECT_EQ(bounded.out, "");
  const ProgramRun endless = subconv(folder, {"-"}, "/dev/zero");
  EXPECT_EQ(endless.exit, 1);
  EXPECT_EQ(endless.err, "subconv: standard input too large (the limit is 256 MB)\n");
  EXPECT_EQ(endless.out, "");
  EXPECT_EQ(folder.entryCount(), 0u);
  // At the limit exactly it is read, and judged as a document.
  const ProgramRun atLimit = shell(folder, "head -c $((256 * 1024 * 1024)) /dev/zero | \"$1\" -");
  EXPECT_EQ(atLimit.exit, 1);
  EXPECT_THAT(atLimit.err, Not(HasSubstr("too large")));
}

TEST(EdgeSafetyProgram, AReaderThatGoesAwayEndsTheRunWithStatus1AndNoTemporaryFile) {
  TemporaryFolder folder;
  folder.write("big.smi", longSAMI(40000));  // a SubRip output of over 1 MB, well past a pipe's buffer
  const ProgramRun cut =
      shell(folder, "\"$1\" --stdout big.smi 2>err.txt | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"");
  EXPECT_EQ(cut.out, "1\n");
  EXPECT_EQ(folder.read("err.txt"), "subconv: cannot write to standard output: Broken pipe\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.smi", "err.txt"}));
}

TEST(EdgeSafetyProgram, AFileOfMoreLanguagesThanTheSplitLimitFailsWithNoFileWritten) {
  TemporaryFolder folder;
  folder.write("hostile.smi", manyLanguagesSAMI(5000));
  folder.write("limit.smi", manyLanguagesSAMI(32));
  const ProgramRun split = subconv(folder, {"--split-languages", "hostile.smi", "limit.smi"});
  EXPECT_EQ(split.exit, 1);
  EXPECT_THAT(split.err, HasSubstr("hostile.smi: too many languages for a file each (5000 languages, at most 32)"));
  EXPECT_EQ(folder.entryCount(), 2u + 32u);  // the inputs and limit.smi's 32 files
  EXPECT_TRUE(folder.exists("limit.c31.srt"));
  EXPECT_FALSE(folder.exists("hostile.c0.srt"));
  EXPECT_FALSE(folder.exists("hostile.srt"));
}

// What a run killed by SIGKILL left: a temporary file two days old. The
// next run that writes there removes it, and leaves a fresh one (another
// run may be filling it) and a dry run's folder alone.
TEST(EdgeSafetyProgram, ARunSweepsTheOldTemporaryFilesOfAKilledRunFromTheFolderItWritesTo) {
  TemporaryFolder folder;
  fs::create_directories(folder.file("films"));
  fs::create_directories(folder.file("looked"));
  folder.write("films/film.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n");
  folder.write("looked/film.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n");
  for (const char* name : {"films/.subconv-Old123", "films/.subconv-New456", "looked/.subconv-Old123"})
    folder.write(name, "half a film");
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(folder.file("films/.subconv-Old123"), twoDaysAgo);
  fs::last_write_time(folder.file("looked/.subconv-Old123"), twoDaysAgo);

  const ProgramRun run = subconv(folder, {"--offset", "1", "films/film.srt"});
  EXPECT_EQ(run.exit, 0) << run.err;
  const ProgramRun dryRun = subconv(folder, {"--dry-run", "--offset", "1", "looked/film.srt"});
  EXPECT_EQ(dryRun.exit, 0) << dryRun.err;
  EXPECT_FALSE(folder.exists("films/.subconv-Old123"));
  EXPECT_TRUE(folder.exists("films/.subconv-New456"));
  EXPECT_TRUE(folder.exists("looked/.subconv-Old123"));
}

// A SubRip film of `cues` cues, each at whole seconds plus `shiftMs`.
std::string subRipFilm(int cues, int shiftMs) {
  std::string text;
  char time[64];
  for (int i = 0; i < cues; ++i) {
    const int start = (i + 1) * 1000 + shiftMs;
    const int end = start + 500;
    std::snprintf(time, sizeof time, "%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d", start / 3600000, start / 60000 % 60,
                  start / 1000 % 60, start % 1000, end / 3600000, end / 60000 % 60, end / 1000 % 60, end % 1000);
    text += std::to_string(i + 1) + "\n" + time + "\nline " + std::to_string(i) + "\n\n";
  }
  return text;
}

// An in-place re-timing batch stopped by SIGINT part way leaves each file
// old or shifted once, lists exactly the old ones, and the command it
// prints shifts those alone.
TEST(EdgeSafetyProgram, AnInterruptedInPlaceBatchListsTheFilesNotDoneAndResumesWithThemAlone) {
  TemporaryFolder folder;
  constexpr int kFiles = 300;
  constexpr int kCues = 2000;
  const std::string old = subRipFilm(kCues, 0);
  const std::string shifted = subRipFilm(kCues, 1000);
  std::vector<std::string> args = {"--offset", "1", "-j", "1"};
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "films/f%03d.srt", i);
    fs::create_directories(folder.file("films"));
    folder.write(name, old);
    args.push_back(name);
  }
  const std::string state = folder.file("state");
  const std::string out = folder.path().string() + ".out";
  const std::string err = folder.path().string() + ".err";
  const pid_t run = testsupport::startProcess(SUBCONV_PROGRAM, args, "/dev/null", out, err, folder.path().string(),
                                              {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "XDG_STATE_HOME=" + state});
  // Interrupted once the first file is done, long before the last one.
  for (int wait = 0; wait < 20000 && folder.read("films/f000.srt") != shifted; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ::kill(run, SIGINT);
  const ProgramRun interrupted = testsupport::finishProcess(run, out, err);
  ASSERT_EQ(interrupted.exit, 128 + SIGINT) << interrupted.err;

  std::set<std::string> notDone;
  std::size_t done = 0;
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = args[4 + i];
    const std::string now = folder.read(name);
    if (now == shifted) {
      ++done;
    } else {
      ASSERT_EQ(now, old) << name;  // old or new, nothing else
      notDone.insert(name);
    }
  }
  ASSERT_GE(done, 1u);
  ASSERT_FALSE(notDone.empty()) << "the batch ended before the signal";

  std::vector<fs::path> lists;
  for (const auto& entry : fs::directory_iterator(state + "/subconv")) lists.push_back(entry.path());
  ASSERT_EQ(lists.size(), 1u);
  const std::string list = lists.front().string();
  EXPECT_THAT(lists.front().filename().string(), ::testing::MatchesRegex("unfinished-[0-9]{8}-[0-9]{6}\\.list"));
  struct stat info {};
  ASSERT_EQ(::stat(list.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  std::set<std::string> listed;
  const std::string bytes = testsupport::readFile(list);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\0', at);
    ASSERT_NE(end, std::string::npos) << "every name ends with a NUL byte";
    listed.insert(bytes.substr(at, end - at));
    at = end + 1;
  }
  EXPECT_EQ(listed, notDone);
  const std::string hintStart = "subconv: to go on with them alone: ";
  const std::size_t hint = interrupted.err.find(hintStart);
  ASSERT_NE(hint, std::string::npos) << interrupted.err;
  EXPECT_THAT(interrupted.err, HasSubstr("subconv: interrupted; the list of the files not done (" +
                                         std::to_string(notDone.size()) + ") is " + list + "\n"));
  const std::string command =
      interrupted.err.substr(hint + hintStart.size(), interrupted.err.find('\n', hint) - hint - hintStart.size());
  EXPECT_EQ(command, "xargs -0 -a " + list + " subconv --offset 1 -j 1");

  // The command as printed, with the built subconv first on the PATH.
  folder.write("resume.sh", command + "\n");
  const ProgramRun resumed = shell(folder, "PATH=\"$(dirname \"$1\"):$PATH\" . ./resume.sh");
  EXPECT_EQ(resumed.exit, 0) << resumed.err;
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(folder.read(args[4 + i]), shifted) << args[4 + i];
  for (const auto& entry : fs::directory_iterator(folder.file("films")))
    EXPECT_EQ(entry.path().filename().string().rfind(".subconv-", 0), std::string::npos) << entry.path();
}

}  // namespace
