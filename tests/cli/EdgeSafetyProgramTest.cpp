// The built subconv at the edges a hostile environment probes: endless
// standard input, a reader that goes away, a style sheet of thousands of
// classes, the debris of a killed run.

#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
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
  return testsupport::finishProcess(
      testsupport::startProcess("/bin/bash", {"-c", script, "bash", SUBCONV_PROGRAM}, input, out, err,
                                folder.path().string()),
      out, err);
}

ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args,
                   const std::string& input = "/dev/null") {
  const std::string out = folder.path().string() + ".out";
  const std::string err = folder.path().string() + ".err";
  return testsupport::finishProcess(
      testsupport::startProcess(SUBCONV_PROGRAM, args, input, out, err, folder.path().string()), out, err);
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
  return "<SAMI>\r\n<HEAD>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n" + sheet + "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n" +
         body + "</BODY>\r\n</SAMI>\r\n";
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
  EXPECT_THAT(split.err,
              HasSubstr("hostile.smi: too many languages for a file each (5000 languages, at most 32)"));
  EXPECT_EQ(folder.entryCount(), 2u + 32u);  // the inputs and limit.smi's 32 files
  EXPECT_TRUE(folder.exists("limit.c31.srt"));
  EXPECT_FALSE(folder.exists("hostile.c0.srt"));
  EXPECT_FALSE(folder.exists("hostile.srt"));
}

}  // namespace
