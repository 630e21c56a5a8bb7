// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv speaks the language the locale's messages category
// names: English in C and English locales, byte for byte, Korean under
// ko_KR.UTF-8 from its installed-shape catalogue; the JSON report is the
// same in every locale.

#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

using Locale = std::vector<std::string>;

const Locale kC = {"LANG=C", "LC_ALL=C"};

// A file with one byte that is not UTF-8 (a warning) and one with no cues
// (a failure): a batch that says something of each kind.
void writeBatch(const TemporaryFolder& folder) {
  folder.write("bad.srt", "1\n00:00:01,000 --> 00:00:02,000\nHel\xFFlo\n\n");
  folder.write("words.smi", "just words, no cues");
}

ProgramRun subconvIn(const TemporaryFolder& folder, const std::vector<std::string>& args, const Locale& locale) {
  const fs::path outPath = folder.path().parent_path() / (folder.path().filename().string() + ".out");
  const fs::path errPath = folder.path().parent_path() / (folder.path().filename().string() + ".err");
  return testsupport::finishProcess(
      testsupport::startProcess(SUBCONV_PROGRAM, args, "/dev/null", outPath, errPath, folder.path(), locale), outPath,
      errPath);
}

ProgramRun batchIn(const Locale& locale, const std::vector<std::string>& options) {
  TemporaryFolder folder;
  writeBatch(folder);
  std::vector<std::string> args = {"--input-encoding", "utf-8", "--to", "smi"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {"bad.srt", "words.smi"});
  return subconvIn(folder, args, locale);
}

ProgramRun helpIn(const Locale& locale) {
  TemporaryFolder folder;
  return subconvIn(folder, {"--help"}, locale);
}

std::string joined(const Locale& locale) {
  std::string text;
  for (const std::string& variable : locale) text += (text.empty() ? "" : " ") + variable;
  return text;
}

// The Korean cases need the locale itself: without it the C library falls
// back to C, and the tool to English, as it should.
bool koreanLocaleInstalled() {
  locale_t korean = ::newlocale(LC_ALL_MASK, "ko_KR.UTF-8", nullptr);
  if (korean == nullptr) return false;
  ::freelocale(korean);
  return true;
}

class EnglishLocales : public ::testing::TestWithParam<Locale> {};

TEST_P(EnglishLocales, SayTheSameAsC) {
  const ProgramRun c = helpIn(kC);
  ASSERT_EQ(c.exit, 0) << c.err;
  ASSERT_THAT(c.out, HasSubstr("Usage: subconv [OPTIONS] [FILE...]"));
  const ProgramRun help = helpIn(GetParam());
  EXPECT_EQ(help.exit, 0) << help.err;
  EXPECT_EQ(help.out, c.out) << joined(GetParam());

  const ProgramRun cBatch = batchIn(kC, {"-v"});
  ASSERT_EQ(cBatch.exit, 1) << cBatch.err;
  ASSERT_THAT(cBatch.err, HasSubstr("subconv: words.smi: no subtitles found\n"));
  ASSERT_THAT(cBatch.err, HasSubstr("subconv: warning: bad.srt: 1 byte sequence not valid in the input encoding was "
                                    "read as U+FFFD (on line 3)\n"));
  const ProgramRun batch = batchIn(GetParam(), {"-v"});
  EXPECT_EQ(batch.exit, 1);
  EXPECT_EQ(batch.err, cBatch.err) << joined(GetParam());

  TemporaryFolder folder;
  for (const std::vector<std::string>& usage :
       {std::vector<std::string>{"--bogus", "a.smi"}, {"a.smi", "--to"}, {"--to", "xx", "a.smi"}, {}}) {
    const ProgramRun cUsage = subconvIn(folder, usage, kC);
    ASSERT_EQ(cUsage.exit, 2);
    ASSERT_THAT(cUsage.err, HasSubstr("Run 'subconv --help' for more information.\n"));
    EXPECT_EQ(subconvIn(folder, usage, GetParam()).err, cUsage.err) << joined(GetParam());
  }
}

// en_* need not be installed: English either way. A Korean LANG under C
// messages, and LANGUAGE in the C locale (which the C library ignores
// there), stay English too.
INSTANTIATE_TEST_SUITE_P(Messages, EnglishLocales,
                         ::testing::Values(Locale{"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}, Locale{"LANG=POSIX"},
                                           Locale{"LANG=en_US.UTF-8"}, Locale{"LANG=en_GB.UTF-8"},
                                           Locale{"LANG=ko_KR.UTF-8", "LC_MESSAGES=C"},
                                           Locale{"LC_ALL=C", "LANGUAGE=ko"}));

class KoreanLocales : public ::testing::TestWithParam<Locale> {
 protected:
  void SetUp() override {
    if (!koreanLocaleInstalled())
      GTEST_SKIP() << "the ko_KR.UTF-8 locale is not installed (scripts/deps makes it when run as root)";
  }
};

TEST_P(KoreanLocales, HelpIsKoreanAndComplete) {
  const ProgramRun help = helpIn(GetParam());
  ASSERT_EQ(help.exit, 0) << help.err;
  EXPECT_THAT(help.out, HasSubstr("사용법: subconv [옵션] [FILE...]"));
  EXPECT_THAT(help.out, HasSubstr("언어와 스타일:"));
  EXPECT_THAT(help.out, HasSubstr("종료 상태:"));
  EXPECT_THAT(help.out, Not(HasSubstr("Show this help and exit")));
  // Every option is still there under its own name.
  const ProgramRun english = helpIn(kC);
  for (const char* option : {"--to",          "--input-encoding",  "--output-encoding",
                             "--line-ending", "--offset",          "--output-dir",
                             "--no-clobber",  "--dry-run",         "--verbose",
                             "--jobs",        "--list-encodings",  "--recursive",
                             "--from",        "--stdout",          "--json",
                             "--language",    "--split-languages", "--list-languages",
                             "--merge",       "--keep-styling"}) {
    ASSERT_THAT(english.out, HasSubstr(option));
    EXPECT_THAT(help.out, HasSubstr(option));
  }
  // Wide characters count two columns: no line is wider than 80 of them,
  // and only an option's line starts with a dash.
  std::size_t start = 0;
  while (start < help.out.size()) {
    const std::size_t end = help.out.find('\n', start);
    const std::string line = help.out.substr(start, end - start);
    std::size_t columns = 0;
    for (const char byte : line) {
      const auto value = static_cast<unsigned char>(byte);
      if ((value & 0xC0) != 0x80) columns += (value & 0xF0) == 0xE0 ? 2 : 1;
    }
    EXPECT_LE(columns, 80U) << line;
    // The completions and help2man take such a line for an option.
    if (line.rfind("  -", 0) == 0) {
      EXPECT_TRUE(line.size() > 30 && line.substr(28, 2) == "  " && line[30] != ' ') << line;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

TEST_P(KoreanLocales, ReasonsAndWarningsAreKoreanInTheWindowsWords) {
  const ProgramRun batch = batchIn(GetParam(), {"-v"});
  EXPECT_EQ(batch.exit, 1);
  EXPECT_THAT(batch.err, HasSubstr("subconv: words.smi: 자막을 찾을 수 없습니다\n"));
  EXPECT_THAT(batch.err, HasSubstr("subconv: 경고: bad.srt: U+FFFD로 읽은 잘못된 바이트: 1곳, 첫 번째는 3번째 줄\n"));
  EXPECT_THAT(batch.err, HasSubstr("subconv: 파일 2개: 1개 씀, 0개 변경 없음, 1개 실패\n"));

  TemporaryFolder folder;
  const ProgramRun usage = subconvIn(folder, {"--to", "xx", "a.smi"}, GetParam());
  EXPECT_EQ(usage.exit, 2);
  EXPECT_THAT(usage.err, HasSubstr("'xx'은(는) 출력 형식이 아닙니다"));
  EXPECT_THAT(usage.err, HasSubstr("자세한 내용은 'subconv --help'를 실행하세요.\n"));
  // The parser's own complaints too.
  EXPECT_THAT(subconvIn(folder, {"--bogus", "a.smi"}, GetParam()).err,
              HasSubstr("subconv: 알 수 없는 인수입니다: --bogus\n"));
  EXPECT_THAT(subconvIn(folder, {"a.smi", "--to"}, GetParam()).err,
              HasSubstr("subconv: --to: FORMAT 값이 빠졌습니다\n"));
}

TEST_P(KoreanLocales, JsonReportIsTheSameAsInC) {
  for (const std::vector<std::string>& options : {std::vector<std::string>{"--json"}, {"--json", "--dry-run"}}) {
    const ProgramRun c = batchIn(kC, options);
    ASSERT_THAT(c.out, HasSubstr("\"status\":\"failed\",\"reason\":\"no subtitles found\""));
    const ProgramRun korean = batchIn(GetParam(), options);
    EXPECT_EQ(korean.exit, c.exit);
    EXPECT_EQ(korean.out, c.out) << options.back();
  }
}

// The Korean page is made from the Korean --help at build time, so it
// reads without a Korean locale installed here.
TEST(KoreanManualPage, GivesTheKoreanHelpAndEveryOption) {
  TemporaryFolder folder;
  const fs::path outPath = folder.path() / "page.out";
  const fs::path errPath = folder.path() / "page.err";
  const ProgramRun page = testsupport::finishProcess(
      testsupport::startProcess("/usr/bin/man", {"--warnings", "-l", SUBCONV_MANUAL_KO}, "/dev/null", outPath, errPath,
                                folder.path(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "MANWIDTH=80"}),
      outPath, errPath);
  ASSERT_EQ(page.exit, 0) << page.err;
  EXPECT_EQ(page.err, "");  // no warning of man or groff
  EXPECT_THAT(page.out, HasSubstr("subconv - SAMI, SubRip, WebVTT 사이의 자막 변환"));
  EXPECT_THAT(page.out, HasSubstr("이 도움말을 보여 주고 끝냄"));
  EXPECT_THAT(page.out, HasSubstr("종료 상태:"));
  for (const char* option : {"--to", "--offset", "--dry-run", "--json", "--split-languages", "--keep-styling"})
    EXPECT_THAT(page.out, HasSubstr(option));
}

INSTANTIATE_TEST_SUITE_P(Messages, KoreanLocales,
                         ::testing::Values(Locale{"LANG=ko_KR.UTF-8"}, Locale{"LC_ALL=ko_KR.UTF-8"},
                                           Locale{"LANG=C.UTF-8", "LC_MESSAGES=ko_KR.UTF-8"},
                                           Locale{"LANG=ko_KR.UTF-8", "LC_NUMERIC=C", "LC_TIME=C"}));

}  // namespace
