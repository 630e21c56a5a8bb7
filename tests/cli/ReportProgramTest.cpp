// SPDX-License-Identifier: GPL-3.0-or-later
// The built subconv's reports tell the truth: a dry run reads and converts
// as the run does, every way of writing standard output fails loudly when
// it cannot, and the help, the manual page, the encoding names and the
// offsets follow what a shell user expects.

#include "SubtitleFixtures.h"
#include "tests/cli/ProgramRuns.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

using ::testing::HasSubstr;
using testsupport::ProgramRun;
using testsupport::TemporaryFolder;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<nlohmann::json> jsonLinesOf(const std::string& text) {
  std::vector<nlohmann::json> objects;
  for (const std::string& line : linesOf(text)) {
    try {
      objects.push_back(nlohmann::json::parse(line));
    } catch (const nlohmann::json::exception& error) {
      ADD_FAILURE() << "not JSON: " << line << " (" << error.what() << ")";
    }
  }
  return objects;
}

// Runs `program` in `folder` with standard input from `input`, standard
// error caught in the folder, and standard output as `outFd` gives it (a
// descriptor the child gets as 1) or else caught in the folder too.
// SIGPIPE has its default action in the child whatever the test runner's
// is, so a program that does not ignore it dies of a closed pipe.
ProgramRun runWith(const std::string& program, const TemporaryFolder& folder, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const std::string& input = "/dev/null",
                   int outFd = -1) {
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore = environment;
  std::vector<char*> envp;
  for (std::string& entry : envStore) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string outPath = folder.file(".stdout");
  const std::string errPath = folder.file(".stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  if (outFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ProgramRun run;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return run;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (outFd < 0) run.out = testsupport::readFile(outPath);
  run.err = testsupport::readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

const std::vector<std::string> kUTF8Locale = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "PATH=/usr/bin:/bin"};

ProgramRun subconv(const TemporaryFolder& folder, const std::vector<std::string>& args,
                   const std::string& input = "/dev/null") {
  return runWith(SUBCONV_PROGRAM, folder, args, kUTF8Locale, input);
}

// Bytes no reading accepts: a UTF-16 byte-order mark before an odd count.
const std::string kUndecodable = "\xFF\xFE\x31\x00\x0A";

// A UTF-8 SAMI film whose second cue holds U+1F600, on line 7 of its SubRip.
const std::string kSmileSAMI =
    "<SAMI><BODY>\n<SYNC Start=1000><P>hello\n<SYNC Start=2000><P>&nbsp;\n"
    "<SYNC Start=3000><P>smile \xF0\x9F\x98\x80\n<SYNC Start=4000><P>&nbsp;\n</BODY></SAMI>\n";

TEST(ReportProgram, ADryRunReadsEveryFileAndGivesTheRunsOutcomeAndReason) {
  TemporaryFolder folder;
  folder.write("undecodable.smi", kUndecodable);
  folder.write("empty.srt", "");
  folder.write("words.smi", "just words, no cues");
  folder.write("smile.smi", kSmileSAMI);
  folder.write("good.smi", fixtures::koreanSAMI());
  folder.write("blocked.smi", fixtures::koreanSAMI());
  std::filesystem::create_directory(folder.file("blocked.srt"));
  const std::vector<std::string> args = {"--output-encoding", "cp949",    "undecodable.smi", "empty.srt",  "words.smi",
                                         "smile.smi",         "good.smi", "missing.srt",     "blocked.smi"};
  const std::size_t entries = folder.entryCount();

  std::vector<std::string> dryArgs = args;
  dryArgs.insert(dryArgs.begin(), "--dry-run");
  const ProgramRun dry = subconv(folder, dryArgs);
  EXPECT_EQ(dry.exit, 1);
  EXPECT_EQ(dry.err, "");
  EXPECT_EQ(linesOf(dry.out),
            (std::vector<std::string>{
                "undecodable.smi: fails: the text cannot be decoded in the input encoding (no encoding tried reads it: "
                "not code page 949, UTF-8, the detector's guess or the locale's; choose its encoding)",
                "empty.srt: fails: no subtitles found",
                "words.smi: fails: no subtitles found",
                "smile.smi: fails: cannot write U+1F600 (\xF0\x9F\x98\x80) in cp949 (line 7)",
                "good.smi -> good.srt",
                "missing.srt: fails: cannot read the file (No such file or directory)",
                "blocked.smi: fails: cannot write the output file (blocked.srt: blocked.srt: Is a "
                "directory)",
            }));
  EXPECT_EQ(folder.entryCount(), entries);
  EXPECT_FALSE(folder.exists("good.srt"));

  // The run then gives the very reasons, one line each on standard error.
  const ProgramRun run = subconv(folder, args);
  EXPECT_EQ(run.exit, dry.exit);
  std::vector<std::string> expected;
  for (const std::string& line : linesOf(dry.out)) {
    const std::size_t fails = line.find(": fails: ");
    if (fails != std::string::npos)
      expected.push_back("subconv: " + line.substr(0, fails) + ": " + line.substr(fails + 9));
  }
  EXPECT_EQ(linesOf(run.err), expected);
  EXPECT_EQ(folder.read("good.srt"), "1\n00:00:01,000 --> 00:00:02,500\n" + fixtures::kGaCP949 + "\nA\n\n");
  EXPECT_FALSE(folder.exists("smile.srt"));
}

TEST(ReportProgram, ADryRunAsJSONGivesTheLinesTheRunGivesAndNoClobberSaysSkipped) {
  TemporaryFolder folder;
  folder.write("film.smi", fixtures::koreanSAMI());
  folder.write("kept.smi", fixtures::koreanSAMI());
  folder.write("kept.srt", "mine");
  folder.write("empty.smi", "");
  const std::vector<std::string> args = {"--json",   "-n",       "--to",      "srt",
                                         "film.smi", "kept.smi", "empty.smi", "./film.smi"};
  std::vector<std::string> dryArgs = args;
  dryArgs.insert(dryArgs.begin(), "--dry-run");
  const std::size_t entries = folder.entryCount();
  const ProgramRun dry = subconv(folder, dryArgs);
  EXPECT_EQ(dry.exit, 1);
  EXPECT_EQ(folder.entryCount(), entries);
  const std::vector<nlohmann::json> planned = jsonLinesOf(dry.out);
  ASSERT_EQ(planned.size(), 4u) << dry.out;
  EXPECT_EQ(planned[0]["status"], "written");
  EXPECT_EQ(planned[0]["output"], "film.srt");
  EXPECT_EQ(planned[0]["encoding"], "Korean (Windows, DOS)");
  EXPECT_EQ(planned[0]["cues"], 1);
  EXPECT_EQ(planned[1]["status"], "skipped");
  EXPECT_EQ(planned[1]["reason"], "the output exists and is not replaced");
  EXPECT_EQ(planned[1]["output"], "kept.srt");
  EXPECT_EQ(planned[2]["status"], "failed");
  EXPECT_EQ(planned[2]["reason"], "no subtitles found");
  EXPECT_EQ(planned[3]["status"], "skipped");
  EXPECT_EQ(planned[3]["reason"], "the same file is named earlier in this batch (film.smi)");

  const ProgramRun run = subconv(folder, args);
  EXPECT_EQ(run.exit, dry.exit);
  EXPECT_EQ(jsonLinesOf(run.out), planned);
  EXPECT_EQ(folder.read("kept.srt"), "mine");
  EXPECT_EQ(folder.read("film.srt"), fixtures::koreanSubRip());
}

// An output folder that cannot be made fails the dry run as it fails the
// run, and the dry run makes none.
TEST(ReportProgram, ADryRunJudgesTheOutputFolderAsTheRunMakesIt) {
  for (const char* outputFolder : {"film.smi/subs", "film.smi", "new/deeper"}) {
    TemporaryFolder folder;
    folder.write("film.smi", fixtures::koreanSAMI());
    const ProgramRun dry = subconv(folder, {"--dry-run", "-o", outputFolder, "film.smi"});
    EXPECT_EQ(folder.entryCount(), 1u) << outputFolder;
    const ProgramRun run = subconv(folder, {"-o", outputFolder, "film.smi"});
    EXPECT_EQ(dry.exit, run.exit) << outputFolder;
    EXPECT_EQ(dry.err, run.err) << outputFolder;
    if (run.exit == 0) {
      EXPECT_EQ(dry.out, std::string("film.smi -> ") + outputFolder + "/film.srt\n");
    } else {
      EXPECT_EQ(run.err, std::string("subconv: cannot make the output folder ") + outputFolder + ": Not a directory\n");
      EXPECT_EQ(dry.out, "");
    }
  }
}

// Standard output that takes nothing more, each way the tool writes it.
TEST(ReportProgram, EveryOutputModeFailsOnAFullStandardOutput) {
  const struct {
    std::vector<std::string> args;
    bool fromStandardInput;
  } cases[] = {
      {{"--json", "film.smi"}, false},
      {{"--dry-run", "film.smi"}, false},
      {{"--dry-run", "--json", "film.smi"}, false},
      {{"--stdout", "film.smi"}, false},
      {{"-"}, true},
      {{"--list-encodings"}, false},
      {{"--list-encodings", "--json"}, false},
      {{"--list-languages", "film.smi"}, false},
      {{"--list-languages", "--json", "film.smi"}, false},
      {{"--help"}, false},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const ProgramRun run =
        runWith(SUBCONV_PROGRAM, folder, c.args, kUTF8Locale, c.fromStandardInput ? film : "/dev/null", full);
    ::close(full);
    EXPECT_EQ(run.exit, 1) << c.args.front() << ": " << run.err;
    EXPECT_THAT(run.err, HasSubstr("subconv: cannot write to standard output: No space left on device\n"))
        << c.args.front();
  }
}

TEST(ReportProgram, AClosedPipeIsAnErrorToReportNotASignalToDieOf) {
  const std::vector<std::vector<std::string>> cases = {
      {"--list-encodings"}, {"--json", "film.smi"}, {"--dry-run", "film.smi"}, {"--stdout", "film.smi"}};
  for (const auto& args : cases) {
    TemporaryFolder folder;
    folder.write("film.smi", fixtures::koreanSAMI());
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);  // nobody reads
    const ProgramRun run = runWith(SUBCONV_PROGRAM, folder, args, kUTF8Locale, "/dev/null", ends[1]);
    ::close(ends[1]);
    EXPECT_EQ(run.exit, 1) << args.front() << " (128 + 13 is SIGPIPE): " << run.err;
    EXPECT_THAT(run.err, HasSubstr("subconv: cannot write to standard output: Broken pipe\n")) << args.front();
  }
}

TEST(ReportProgram, StandardInputThatCannotBeReadGivesTheSystemsWords) {
  TemporaryFolder folder;
  const ProgramRun run = subconv(folder, {"-"}, folder.path().string());  // a folder: read() fails
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.err, "subconv: cannot read standard input: Is a directory\n");
  EXPECT_EQ(run.out, "");
}

// A shell user copies the first column of --list-encodings; every name, and
// every number and description accepted before, goes back in.
TEST(ReportProgram, TheListedEncodingNamesGoBackIntoTheEncodingOptions) {
  TemporaryFolder folder;
  folder.write("cues.srt", fixtures::twoCueSubRip());
  const ProgramRun list = subconv(folder, {"--list-encodings"});
  ASSERT_EQ(list.exit, 0);
  const std::vector<std::string> lines = linesOf(list.out);
  ASSERT_GT(lines.size(), 40u);
  for (const std::string& line : lines) {
    const std::size_t first = line.find('\t');
    const std::size_t second = line.find('\t', first + 1);
    ASSERT_NE(second, std::string::npos) << line;
    for (const std::string& given :
         {line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)}) {
      const ProgramRun run = subconv(
          folder, {"--dry-run", "--to", "smi", "--input-encoding", given, "--output-encoding", given, "cues.srt"});
      EXPECT_NE(run.exit, 2) << given << ": " << run.err;
    }
  }
  const ProgramRun json = subconv(folder, {"--list-encodings", "--json"});
  ASSERT_EQ(json.exit, 0);
  const std::vector<nlohmann::json> entries = jsonLinesOf(json.out);
  ASSERT_EQ(entries.size(), lines.size());
  EXPECT_THAT(entries, ::testing::Contains(nlohmann::json{
                           {"name", "cp949"}, {"number", 0x80000422u}, {"description", "Korean (Windows, DOS)"}}));
}

TEST(ReportProgram, TheHelpFitsEightyColumnsAndOnlyOptionsStartWithADash) {
  TemporaryFolder folder;
  const ProgramRun help = subconv(folder, {"--help"});
  ASSERT_EQ(help.exit, 0);
  for (const std::string& line : linesOf(help.out)) {
    std::size_t columns = 0;
    for (unsigned char byte : line) columns += (byte & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(columns, 80u) << line;
    // The completions and help2man take such a line for an option.
    if (line.rfind("  -", 0) == 0) {
      EXPECT_TRUE(line.size() > 30 && line.substr(28, 2) == "  " && line[30] != ' ') << line;
    }
  }
}

// The page as a reader sees it at 80 columns: every option and every example
// of --help an entry of its own, the command line alone on its line.
TEST(ReportProgram, TheManualPageGivesEachOptionAndExampleItsOwnEntry) {
  TemporaryFolder folder;
  const ProgramRun help = subconv(folder, {"--help"});
  std::vector<std::string> environment = kUTF8Locale;
  environment.push_back("MANWIDTH=80");
  const ProgramRun page = runWith("/usr/bin/man", folder, {"--warnings", "-l", SUBCONV_MANUAL}, environment);
  ASSERT_EQ(page.exit, 0) << page.err;
  EXPECT_EQ(page.err, "");  // no warning of man or groff
  std::vector<std::string> shown;
  for (std::string line : linesOf(page.out)) {
    line.erase(0, line.find_first_not_of(' '));
    shown.push_back(line);
  }
  std::size_t entries = 0;
  const std::regex entry(R"(^  ((?:-|subconv |unzip ).*?)(?:   +.*)?$)");
  for (const std::string& line : linesOf(help.out)) {
    std::smatch match;
    if (!std::regex_match(line, match, entry)) continue;
    std::string command = match[1];
    command.erase(command.find_last_not_of(' ') + 1);
    ++entries;
    const auto at = std::find(shown.begin(), shown.end(), command);
    ASSERT_NE(at, shown.end()) << "no line of the page is just \"" << command << '"';
    // Its description follows on the next line, not run into it.
    ASSERT_NE(at + 1, shown.end());
    EXPECT_FALSE((at + 1)->empty()) << command;
  }
  EXPECT_GT(entries, 40u);
}

// The forms an offset takes: seconds, and times as SubRip files and players
// write them.
TEST(ReportProgram, AnOffsetIsSecondsOrAClockTime) {
  const struct {
    const char* offset;
    const char* firstCue;  // of "1\n00:01:10,000 --> 00:01:12,000\n..."
  } cases[] = {
      {"1.5", "00:01:11,500 --> 00:01:13,500"},          {"-2", "00:01:08,000 --> 00:01:10,000"},
      {"1:02.5", "00:02:12,500 --> 00:02:14,500"},       {"-00:00:01,500", "00:01:08,500 --> 00:01:10,500"},
      {"01:02:03.004", "01:03:13,004 --> 01:03:15,004"}, {"+0.25", "00:01:10,250 --> 00:01:12,250"},
  };
  for (const auto& c : cases) {
    TemporaryFolder folder;
    folder.write("cue.srt", "1\n00:01:10,000 --> 00:01:12,000\nHello\n");
    const ProgramRun run = subconv(folder, {"--offset", c.offset, "cue.srt"});
    EXPECT_EQ(run.exit, 0) << c.offset << ": " << run.err;
    EXPECT_EQ(folder.read("cue.srt"), std::string("1\n") + c.firstCue + "\nHello\n") << c.offset;
  }
  for (const char* bad : {"1:2", "1:60", "1.5s", "1:02.1234", "abc", "1e3", "", " 1", "1,5", "100:00:00"}) {
    TemporaryFolder folder;
    folder.write("cue.srt", "1\n00:01:10,000 --> 00:01:12,000\nHello\n");
    const ProgramRun run = subconv(folder, {"--offset", bad, "cue.srt"});
    EXPECT_EQ(run.exit, 2) << '"' << bad << '"';
    EXPECT_THAT(run.err, HasSubstr("--offset")) << bad;
    EXPECT_EQ(folder.read("cue.srt"), "1\n00:01:10,000 --> 00:01:12,000\nHello\n") << bad;
  }
}

}  // namespace
