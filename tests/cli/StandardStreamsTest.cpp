// '-' and --stdout in-process, with injected streams.

#include "SubtitleFixtures.h"
#include "cli/CommandLine.h"
#include "cli/StandardStreams.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using ::testing::HasSubstr;

namespace {

using subconv::cli::ConversionSettings;
using subconv::cli::convertBytesToDocument;
using subconv::cli::convertFileToDocument;
using subconv::cli::FileOutcome;
using subconv::cli::runSubconv;
using testsupport::TemporaryFolder;

TEST(StandardStreams, AnUnchangedInputPassesOnItsOwnBytes) {
  TemporaryFolder folder;
  // Windows line ends and a byte-order mark: a re-rendering would lose both.
  const std::string bytes =
      "\xEF\xBB\xBF"
      "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n";
  const std::string path = folder.write("cues.srt", bytes);
  ConversionSettings settings;  // offset 0
  settings.outputType = subconv::SubtitleTypeSubRip;

  std::string document;
  // SubtitleTypeNone names no input format, so the result can be Unchanged only if the bytes
  // themselves were recognized as SubRip, the output type set above.
  FileOutcome fromBytes = convertBytesToDocument(bytes, subconv::SubtitleTypeNone, settings, document);
  EXPECT_EQ(fromBytes.result.status, subconv::SaveStatus::Unchanged);
  EXPECT_EQ(fromBytes.path, "standard input");
  EXPECT_EQ(fromBytes.cues, 1u);
  EXPECT_EQ(document, bytes);

  FileOutcome fromFile = convertFileToDocument(path, settings, document);
  EXPECT_EQ(fromFile.result.status, subconv::SaveStatus::Unchanged);
  EXPECT_EQ(fromFile.path, path);
  EXPECT_EQ(document, bytes);
  // The one entry is cues.srt itself: neither call wrote a file.
  EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(StandardStreams, AFailedConversionGivesNoBytes) {
  TemporaryFolder folder;
  ConversionSettings settings;
  // Starts non-empty so that the last check proves a failed conversion clears the caller's string
  // instead of leaving old text that could be taken for a result.
  std::string document = "stale";
  FileOutcome outcome = convertFileToDocument(folder.file("missing.smi"), settings, document);
  EXPECT_EQ(outcome.result.status, subconv::SaveStatus::Failed);
  EXPECT_EQ(outcome.result.reason, subconv::FailureReason::Unreadable);
  EXPECT_EQ(document, "");
}

TEST(StandardStreams, RunsOnTheInjectedInputAndReportsAFailedOutput) {
  std::istringstream in(fixtures::koreanSAMI());
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runSubconv({"--verbose", "-"}, in, out, err, false), subconv::cli::kExitSuccess);
  EXPECT_EQ(out.str(), fixtures::koreanSubRip());
  EXPECT_EQ(err.str(), "subconv: standard input -> standard output\n");

  // Standard output closed or full: the run fails, and says so.
  std::istringstream again(fixtures::koreanSAMI());
  std::ostream broken(nullptr);
  std::ostringstream brokenErr;
  EXPECT_EQ(runSubconv({"-"}, again, broken, brokenErr, false), subconv::cli::kExitFileFailed);
  EXPECT_THAT(brokenErr.str(), HasSubstr("cannot write to standard output"));

  // The same for a --json report: the files are converted, the run fails.
  TemporaryFolder folder;
  const std::string film = folder.write("film.smi", fixtures::koreanSAMI());
  std::ostringstream reportErr;
  EXPECT_EQ(runSubconv({"--json", film}, again, broken, reportErr, false), subconv::cli::kExitFileFailed);
  EXPECT_THAT(reportErr.str(), HasSubstr("cannot write to standard output"));
  EXPECT_EQ(folder.read("film.srt"), fixtures::koreanSubRip());
}

}  // namespace
