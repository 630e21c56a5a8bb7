#include "cli/CommandLine.h"

#include "SubtitleFixtures.h"
#include "TerminalScreen.h"
#include "converter/SaveResult.h"
#include "kit/TextEncoding.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using subconv::cli::runSubconv;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::TemporaryFolder;

namespace {

// exit starts at -1, which no test expects, so a result that was not filled in cannot pass for
// success.
struct CliRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// The arguments come without a program name. Whether the error stream is a terminal is passed in,
// since a string stream cannot be one; this lets a test switch the progress bar on.
CliRun run(const std::vector<std::string>& args, bool errIsTerminal = false) {
  std::ostringstream out;
  std::ostringstream err;
  CliRun result;
  result.exit = runSubconv(args, out, err, errIsTerminal);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Empty text gives no lines, and a last line without a newline still counts. Carriage returns stay
// inside their line, so a bar redrawn with "\r" does not add lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every argument "{film}" stands for the path of a real SAMI file.
std::vector<std::string> withFilm(std::vector<std::string> args, const std::string& film) {
  // args is a copy, so the caller's table keeps its placeholders. An argument is replaced only if
  // it equals "{film}" as a whole.
  for (std::string& arg : args) {
    if (arg == "{film}") arg = film;
  }
  return args;
}

TEST(CommandLine, InformationRequestsPrintToStandardOutput) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> outHas;
  } cases[] = {
      {{"--help"},
       {"Usage: subconv", "--to", "--input-encoding", "--output-encoding", "--line-ending", "--offset", "--verbose",
        "--jobs", "--list-encodings", "Examples:", "cp949", "euc-kr", "Exit status"}},
      {{"-h"}, {"Usage: subconv"}},
      {{"--version"}, {"subconv " SUBCONV_VERSION "\n"}},
      {{"--list-encodings"}, {"0x4\tUnicode (UTF-8)\n", "0x80000422\tKorean (Windows, DOS)\n"}},
  };
  // The first argument labels a failure, so a case added to this table needs at least one.
  for (const auto& c : cases) {
    CliRun result = run(c.args);
    EXPECT_EQ(result.exit, 0) << c.args[0];
    EXPECT_EQ(result.err, "") << c.args[0];
    for (const std::string& text : c.outHas) EXPECT_THAT(result.out, HasSubstr(text)) << c.args[0];
  }
}

TEST(CommandLine, ListsEveryCatalogueEntryAsNameTabHexNumberTabDescription) {
  CliRun result = run({"--list-encodings"});
  std::vector<std::string> lines = linesOf(result.out);
  const auto& catalogue = vq::availableEncodings();
  ASSERT_EQ(lines.size(), catalogue.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::ostringstream expected;
    expected << catalogue[i].shellName << '\t' << "0x" << std::hex << catalogue[i].number << '\t'
             << catalogue[i].displayName;
    EXPECT_EQ(lines[i], expected.str());
  }
}

TEST(CommandLine, UsageErrorsExitWithTwoAndConvertNothing) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  const struct {
    std::vector<std::string> args;
    std::string errHas;
  } cases[] = {
      {{}, "no input files"},
      {{"--verbose"}, "no input files"},
      {{"--offset", "abc", "{film}"}, "'abc' is not an offset"},
      {{"--offset", "1.5s", "{film}"}, "'1.5s'"},
      {{"--offset", "", "{film}"}, "'' is not an offset"},
      {{"--offset=1,5", "{film}"}, "'1,5'"},
      {{"--offset", "inf", "{film}"}, "'inf'"},
      {{"--offset", "360000", "{film}"}, "'360000' lies beyond 359999.999 seconds"},
      {{"--offset=-359999.9991", "{film}"}, "'-359999.9991' lies beyond"},
      {{"{film}", "--offset"}, "--offset"},
      {{"--to", "mp4", "{film}"}, "'mp4' is not an output format"},
      {{"--to", "sami", "{film}"}, "'sami'"},
      {{"--input-encoding", "klingon", "{film}"}, "--list-encodings"},
      {{"--input-encoding", "same", "{film}"}, "'same' is not a known encoding"},
      {{"--output-encoding", "auto", "{film}"}, "'auto' is not a known encoding"},
      {{"--output-encoding", "0x12345", "{film}"}, "'0x12345'"},
      {{"--line-ending", "mac", "{film}"}, "'mac' is not a line ending"},
      {{"--jobs", "0", "{film}"}, "--jobs"},
      {{"-j", "many", "{film}"}, "'many'"},
      {{"--bogus", "{film}"}, "--bogus"},
      {{"--list-encodings", "{film}"}, "--list-encodings takes no files"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = withFilm(c.args, film);
    const std::string shown = args.empty() ? "(none)" : args[0];
    CliRun result = run(args);
    EXPECT_EQ(result.exit, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_THAT(result.err, HasSubstr(c.errHas)) << shown;
    EXPECT_THAT(result.err, HasSubstr("subconv --help")) << shown;
    EXPECT_EQ(folder.entryCount(), 1u) << shown;
  }
}

TEST(CommandLine, AcceptsEveryDocumentedSpellingOfTheOptions) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--to", "srt"},
      {"--to", "SRT"},
      {"--to", "other"},
      {"--offset", "-0.5"},
      {"--offset", "+.25"},
      {"--offset=-2"},
      // The largest offset back moves the film's one cue wholly before 0:00,
      // which leaves nothing to write: a film's worth earlier is taken.
      {"--offset", "-1.0"},
      {"--input-encoding", "auto"},
      {"--input-encoding", "cp949"},
      {"--input-encoding", "0x80000422"},
      {"--input-encoding", "Korean (Windows, DOS)"},
      {"--output-encoding", "same"},
      {"--output-encoding", "UTF-16LE"},
      {"--output-encoding", "euc-kr"},
      {"--line-ending", "Windows"},
      {"--line-ending", "unix"},
      {"--jobs", "3"},
      {"-v"},
  };
  for (const auto& options : cases) {
    TemporaryFolder folder;
    std::vector<std::string> args = options;
    args.push_back(folder.write("film.smi", fixtures::koreanSAMI()));
    CliRun result = run(args);
    const std::string shown = options.empty() ? "(defaults)" : options[0] + " " + options.back();
    EXPECT_EQ(result.exit, 0) << shown << "\n" << result.err;
    EXPECT_TRUE(folder.exists("film.srt")) << shown;
  }
}

TEST(CommandLine, ConvertsWithTheChosenSettings) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  CliRun result = run({"--output-encoding", "cp949", "--line-ending", "windows", "--offset", "0.5", film});
  ASSERT_EQ(result.exit, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(folder.read("film.srt"), "1\r\n00:00:01,500 --> 00:00:03,000\r\n" + fixtures::kGaCP949 + "\r\nA\r\n\r\n");
}

TEST(CommandLine, ReportsEachFailedFileOnOneLineAndStillConvertsTheOthers) {
  TemporaryFolder folder;
  const std::string good1 = folder.write("a.smi", fixtures::koreanSAMI());
  const std::string missing = folder.file("missing.smi");
  const std::string empty = folder.write("empty.smi", "");
  const std::string good2 = folder.write("b.smi", fixtures::koreanSAMI());
  // The failing files stand between the good ones, so b.smi is converted only if the batch goes on
  // after a failure.
  CliRun result = run({good1, missing, empty, good2});
  EXPECT_EQ(result.exit, 1);
  std::vector<std::string> lines = linesOf(result.err);
  // Two lines for four files: the successful ones say nothing without --verbose.
  ASSERT_EQ(lines.size(), 2u) << result.err;
  EXPECT_THAT(lines[0], HasSubstr(missing));
  // The wording comes from describeFailure, so a reworded reason needs no change here.
  EXPECT_THAT(lines[0], HasSubstr(subconv::describeFailure(subconv::FailureReason::Unreadable)));
  EXPECT_THAT(lines[1], HasSubstr(empty));
  EXPECT_THAT(lines[1], HasSubstr(subconv::describeFailure(subconv::FailureReason::NoSubtitles)));
  EXPECT_EQ(folder.read("a.srt"), fixtures::koreanSubRip());
  EXPECT_EQ(folder.read("b.srt"), fixtures::koreanSubRip());
  EXPECT_FALSE(folder.exists("empty.srt"));
}

TEST(CommandLine, AWriteFailureNamesTheOutputAndLosesNothing) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  // A non-empty folder where the output should go: no rename can replace it.
  std::filesystem::create_directories(folder.file("film.srt/inside"));
  CliRun result = run({film});
  EXPECT_EQ(result.exit, 1);
  std::vector<std::string> lines = linesOf(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  // The line starts its account with the input and the reason; the next check wants the output
  // path in the same line, as that is where the trouble lies.
  EXPECT_THAT(lines[0], HasSubstr(film + ": " + subconv::describeFailure(subconv::FailureReason::CannotWrite)));
  EXPECT_THAT(lines[0], HasSubstr(folder.file("film.srt")));
  // Neither the folder in the way nor the input may be altered by the failed attempt.
  EXPECT_TRUE(std::filesystem::is_directory(folder.file("film.srt/inside")));
  EXPECT_EQ(folder.read("film.smi"), fixtures::koreanSAMI());

  // --verbose also passes on the engine's own log line.
  CliRun verbose = run({"--verbose", film});
  EXPECT_EQ(verbose.exit, 1);
  // More than two, because the failure line and the closing summary would already make two without
  // a line from the engine.
  EXPECT_GT(linesOf(verbose.err).size(), 2u) << verbose.err;
}

TEST(CommandLine, TextTheOutputEncodingCannotHoldIsAFailure) {
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  CliRun result = run({"--output-encoding", "latin1", film});
  EXPECT_EQ(result.exit, 1);
  // The first character that does not fit, and its line in the output.
  EXPECT_THAT(result.err, HasSubstr(film + ": cannot write U+AC00 (\xEA\xB0\x80) in iso-8859-1 (line 3)\n"));
  EXPECT_FALSE(folder.exists("film.srt"));
}

TEST(CommandLine, NotesFilesLeftUnchangedAndExitsWithZero) {
  TemporaryFolder folder;
  const std::string subRip = folder.write("cues.srt", fixtures::twoCueSubRip());
  // SubRip is also the default output format, and without an offset nothing is left to change.
  // That earns a note instead of a rewrite, and it is not an error.
  CliRun result = run({subRip});
  EXPECT_EQ(result.exit, 0);
  std::vector<std::string> lines = linesOf(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_THAT(lines[0], HasSubstr("note"));
  EXPECT_THAT(lines[0], HasSubstr(subRip));
  EXPECT_THAT(lines[0], HasSubstr("SubRip"));
  EXPECT_EQ(folder.read("cues.srt"), fixtures::twoCueSubRip());
  // No second file may remain beside the input, not even a temporary one.
  EXPECT_EQ(folder.entryCount(), 1u);
}

// Mended: blocks the reader could not read were left out without a word.
TEST(CommandLine, WarnsOncePerFileWithUnreadableBlocksAndStillExitsWithZero) {
  TemporaryFolder folder;
  // The reported place is the timing line of cue 2, the sixth line of the file, with its
  // four-digit fraction. The expected count is 1 and not 2: the block with "not a time --> 5" does
  // not add to it.
  const std::string partly =
      folder.write("partly.srt",
                   "1\n00:00:01,000 --> 00:00:02,000\nOne\n\n2\n00:00:03,0000 --> 00:00:04\nLost\n\n"
                   "3\nnot a time --> 5\nLost too\n");
  const std::string clean = folder.write("clean.srt", fixtures::twoCueSubRip());
  // Its one block is unreadable, so nothing is left to write. That turns a mere warning into a
  // failure, and the count of lost blocks joins the failure line instead of getting a line of its
  // own.
  const std::string none = folder.write("none.srt", "1\n1:2:3:4 --> 5\nLost\n");
  const std::string warning =
      "subconv: warning: " + partly + ": 1 block could not be read and was left out (the first at line 6)";
  // lines holds the complete error output. In the first case the clean file adds nothing to it; in
  // the second the warning comes between the line for the written file and the summary, which
  // still counts the file as written.
  const struct {
    std::vector<std::string> args;
    int exit;
    std::vector<std::string> lines;
  } cases[] = {
      {{"--to", "smi", partly, clean}, 0, {warning}},
      {{"--verbose", "--to", "smi", partly},
       0,
       {"subconv: " + partly + " -> " + folder.file("partly.smi") + " (read as Unicode (UTF-8))", warning,
        "subconv: 1 file: 1 written, 0 unchanged, 0 failed"}},
      {{none},
       1,
       {"subconv: " + none + ": no subtitles found; 1 block could not be read and was left out (the first at line 2)"}},
  };
  for (const auto& c : cases) {
    CliRun result = run(c.args);
    EXPECT_EQ(result.exit, c.exit) << c.args.back();
    // Comparing whole lists also catches a warning given twice or a line too many.
    EXPECT_EQ(linesOf(result.err), c.lines) << c.args.back();
  }
  EXPECT_TRUE(folder.exists("clean.smi"));
}

TEST(CommandLine, VerboseNamesEveryWrittenFile) {
  TemporaryFolder folder;
  const std::string a = folder.write("a.smi", fixtures::koreanSAMI());
  const std::string b = folder.write("b.smi", fixtures::koreanSAMI());
  const std::string c = folder.write("c.srt", fixtures::twoCueSubRip());
  CliRun quiet = run({a, b});
  EXPECT_EQ(quiet.err, "");
  // The quiet run above has already created a.srt and b.srt, so this run also shows that existing
  // outputs are replaced and count as written.
  CliRun result = run({"--verbose", a, b, c});
  EXPECT_EQ(result.exit, 0);
  std::vector<std::string> lines = linesOf(result.err);
  // Two written files, one note for the SubRip file that needs no change, and the summary.
  ASSERT_EQ(lines.size(), 4u) << result.err;
  EXPECT_EQ(lines[0], "subconv: " + a + " -> " + folder.file("a.srt") + " (read as Korean (Windows, DOS))");
  EXPECT_EQ(lines[1], "subconv: " + b + " -> " + folder.file("b.srt") + " (read as Korean (Windows, DOS))");
  EXPECT_THAT(lines[2], HasSubstr("note"));
  EXPECT_EQ(lines[3], "subconv: 3 files: 2 written, 1 unchanged, 0 failed");
}

// Mended: a SubRip in a legacy encoding other than code page 949 failed as
// "cannot be decoded" under a UTF-8 locale; the detector now reads it, and
// --verbose names the encoding it was read in.
TEST(CommandLine, VerboseNamesTheDetectedEncoding) {
  struct Case {
    const char* name;
    // The raw file contents, with legacy bytes as hex escapes. A literal is split where a letter
    // such as "a" follows an escape, because the compiler would otherwise read that letter as
    // another hex digit.
    std::string bytes;
    const char* encoding;
    // Part of the text as it must appear in the output. In Windows Latin 1, for example, byte F9
    // is "ù", which becomes C3 B9, and byte 85 is the ellipsis, which becomes E2 80 A6. A wrong
    // guess at the encoding would give other bytes.
    const char* utf8Text;
  } cases[] = {
      {"western.srt",
       "1\r\n00:00:01,000 --> 00:00:02,000\r\nO\xF9 \xE9tais-tu hier soir\x85\r\n\r\n"
       "2\r\n00:00:03,000 --> 00:00:04,000\r\nJe t\x92"
       "ai attendu jusqu\x92\xE0 minuit.\r\n",
       "Western (Windows Latin 1)", "O\xC3\xB9 \xC3\xA9tais-tu hier soir\xE2\x80\xA6"},
      {"russian.srt",
       "1\n00:00:01,000 --> 00:00:02,000\n\xC3\xE4\xE5 \xF2\xFB \xE1\xFB\xEB \xE2\xF7\xE5\xF0\xE0 "
       "\xE2\xE5\xF7\xE5\xF0\xEE\xEC?\n",
       "Cyrillic (Windows)",
       "\xD0\x93\xD0\xB4\xD0\xB5 \xD1\x82\xD1\x8B \xD0\xB1\xD1\x8B\xD0\xBB "
       "\xD0\xB2\xD1\x87\xD0\xB5\xD1\x80\xD0\xB0 \xD0\xB2\xD0\xB5\xD1\x87\xD0\xB5\xD1\x80\xD0\xBE\xD0\xBC?"},
  };
  for (const Case& c : cases) {
    TemporaryFolder folder;
    const std::string input = folder.write(c.name, c.bytes);
    CliRun result = run({"--verbose", "--to", "smi", input});
    EXPECT_EQ(result.exit, 0) << result.err;
    std::vector<std::string> lines = linesOf(result.err);
    // Ends the test before lines[0] is read from an empty list.
    ASSERT_FALSE(lines.empty()) << c.name;
    const std::string output = std::filesystem::path(input).replace_extension(".smi").string();
    EXPECT_EQ(lines[0], "subconv: " + input + " -> " + output + " (read as " + c.encoding + ")");
    EXPECT_THAT(folder.read(std::filesystem::path(output).filename().string()), HasSubstr(c.utf8Text)) << c.name;
  }
}

TEST(CommandLine, ReportsInTheOrderGivenWhateverThreadFinishesFirst) {
  TemporaryFolder folder;
  // Eight threads for 40 files let jobs finish out of order, while the report must still follow
  // the arguments.
  std::vector<std::string> args = {"--jobs", "8"};
  std::vector<std::string> expectedFailures;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".smi";
    // Picks 0, 3, 6 up to 39, so 14 of the 40 files fail, spread among the good ones.
    if (i % 3 == 0) {
      args.push_back(folder.write(name, "no subtitles here"));
      expectedFailures.push_back(folder.file(name));
    } else {
      args.push_back(folder.write(name, fixtures::koreanSAMI()));
    }
  }
  CliRun result = run(args);
  EXPECT_EQ(result.exit, 1);
  std::vector<std::string> lines = linesOf(result.err);
  ASSERT_EQ(lines.size(), expectedFailures.size()) << result.err;
  // Line i must name the i-th failure. Finding the right files in another order is not enough.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_THAT(lines[i], HasSubstr(expectedFailures[i] + ": "));
  for (int i = 1; i < 40; ++i) {
    if (i % 3 == 0) continue;
    EXPECT_EQ(folder.read("f" + std::to_string(i) + ".srt"), fixtures::koreanSubRip()) << i;
  }
}

TEST(CommandLine, ConvertsAFileNamedSeveralTimesOnceAndNotesTheOtherNamings) {
  TemporaryFolder folder;
  const std::string cues = folder.write("cues.srt", fixtures::twoCueSubRip());
  // The link target is relative and is resolved against the folder that holds the link.
  std::filesystem::create_symlink("cues.srt", folder.file("link.srt"));
  CliRun result =
      run({"--jobs", "4", "--offset", "1", "-v", cues, cues, folder.file("./cues.srt"), folder.file("link.srt")});
  ASSERT_EQ(result.exit, 0) << result.err;
  // The offset of one second shows how often the file was converted. The first cue starts at one
  // second and must end up at two; as the output replaces the input, a second pass would move it
  // to three.
  EXPECT_EQ(folder.read("cues.srt"),
            "1\n00:00:02,000 --> 00:00:03,000\nOne\n\n2\n00:00:04,000 --> 00:00:05,500\nTwo\n");
  const std::vector<std::string> lines = linesOf(result.err);
  // One written file, three notes and the summary.
  ASSERT_EQ(lines.size(), 5u) << result.err;
  EXPECT_EQ(lines[0], "subconv: " + cues + " -> " + cues + " (read as Unicode (UTF-8))");
  // A note repeats the later name as it was given, whether a plain repeat, a path with "./" or a
  // link, and puts the first name in brackets.
  for (const std::string& later : {cues, folder.file("./cues.srt"), folder.file("link.srt")}) {
    EXPECT_THAT(result.err, HasSubstr("subconv: note: " + later +
                                      " skipped: the same file is named earlier in this batch (" + cues + ")"));
  }
  EXPECT_EQ(lines[4], "subconv: 4 files: 1 written, 0 unchanged, 0 failed, 3 skipped");
}

TEST(CommandLine, RefusesOutputsThatWouldReplaceAnotherInputOrMeetAnotherOutput) {
  TemporaryFolder folder;
  const std::string smi = folder.write("film.smi", fixtures::koreanSAMI());
  const std::string srt = folder.write("film.srt", fixtures::twoCueSubRip());
  const std::string sami = folder.write("twin.sami", fixtures::koreanSAMI());
  const std::string twin = folder.write("twin.smi", fixtures::koreanSAMI());

  // With "other", film.smi would become film.srt and film.srt would become film.smi. Each output
  // is the other's input, so both are refused, whichever comes first.
  CliRun other = run({"--to", "other", smi, srt});
  EXPECT_EQ(other.exit, 1);
  EXPECT_EQ(linesOf(other.err),
            (std::vector<std::string>{
                "subconv: " + smi + ": the output would replace another input of this batch (" + srt + ")",
                "subconv: " + srt + ": the output would replace another input of this batch (" + smi + ")"}));

  // Both twin.sami and twin.smi lead to twin.srt. Neither is preferred: both fail, each naming the
  // other, and no output appears.
  CliRun shared = run({"--to", "srt", sami, twin});
  EXPECT_EQ(shared.exit, 1);
  const std::string output = folder.file("twin.srt");
  EXPECT_EQ(
      linesOf(shared.err),
      (std::vector<std::string>{"subconv: " + sami + ": another input of this batch would write the same output (" +
                                    output + ", also the output of " + twin + ")",
                                "subconv: " + twin + ": another input of this batch would write the same output (" +
                                    output + ", also the output of " + sami + ")"}));
  // The refusals must come before anything is written, so the inputs keep their contents.
  EXPECT_EQ(folder.read("film.smi"), fixtures::koreanSAMI());
  EXPECT_EQ(folder.read("film.srt"), fixtures::twoCueSubRip());
  EXPECT_FALSE(folder.exists("twin.srt"));
}

TEST(CommandLine, ShowsAProgressBarOnlyOnATerminalForALongBatch) {
  TemporaryFolder folder;
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) files.push_back(folder.write("f" + std::to_string(i) + ".smi", fixtures::koreanSAMI()));
  std::vector<std::string> withFailure = files;
  // Makes 13 files, one of them missing. The bar must still reach 13/13, so a failed file counts
  // as done.
  withFailure.push_back(folder.file("missing.smi"));

  CliRun terminal = run(withFailure, true);
  EXPECT_EQ(terminal.exit, 1);
  EXPECT_THAT(terminal.err, HasSubstr("Converting ["));
  EXPECT_THAT(terminal.err, HasSubstr("13/13"));
  // Replays the output as a terminal would show it, because the raw text still contains every
  // earlier state of the bar. Just the failure line may remain on the screen.
  TerminalScreen screen = TerminalScreen::render(terminal.err);
  ASSERT_EQ(screen.lines.size(), 1u) << terminal.err;
  EXPECT_THAT(screen.lines[0], HasSubstr(folder.file("missing.smi")));
  EXPECT_EQ(screen.current, "");  // the bar is gone at the end

  CliRun pipe = run(withFailure, false);
  // A carriage return would betray a bar being redrawn, which has no place in a pipe or a log
  // file.
  EXPECT_THAT(pipe.err, Not(HasSubstr("\r")));
  EXPECT_EQ(linesOf(pipe.err).size(), 1u);

  // Two files are too few for a bar even on a terminal, so a successful run prints nothing.
  CliRun shortBatch = run({files[0], files[1]}, true);
  EXPECT_EQ(shortBatch.err, "");
}

TEST(CommandLine, EverySectionOfTheHelpFitsOneScreen) {
  CliRun result = run({"--help"});
  ASSERT_EQ(result.exit, 0);
  for (const char* heading : {"Folders, pipes and scripts:", "Examples with folders, pipes and scripts:"}) {
    EXPECT_THAT(result.out, HasSubstr(heading));
  }
  // Sections are separated by blank lines; a terminal shows 24 lines.
  std::size_t sectionLines = 0;
  for (const std::string& line : linesOf(result.out + "\n")) {
    // Counts the lines since the last blank one. The limit of 23 leaves one of the 24 lines of the
    // screen free, for instance for the prompt.
    sectionLines = line.empty() ? 0 : sectionLines + 1;
    EXPECT_LE(sectionLines, 23u) << line;
    EXPECT_LE(line.size(), 100u) << line;
  }
}

}  // namespace
