// Batches on several threads under a limit on the input read at once.

#include "cli/BatchConversion.h"
#include "kit/TextEncoding.h"
#include "tests/cli/SubtitleFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using subconv::cli::BatchCallbacks;
using subconv::cli::convertFiles;
using subconv::cli::FileOutcome;

TEST(BatchConversion, EveryJobRunsInTheOrderGivenWhateverRoomTheLimitLeaves) {
  // A limit below one file lets one job at a time run; one of two and a half
  // files, two; one above the batch, all of them.
  const std::size_t fileSize = fixtures::koreanSAMI().size();
  for (std::uint64_t limit : {std::uint64_t{1}, std::uint64_t(fileSize * 5 / 2), std::uint64_t{1} << 30}) {
    SCOPED_TRACE(limit);
    testsupport::TemporaryFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 24; ++i)
      paths.push_back(folder.write("f" + std::to_string(i) + ".smi", fixtures::koreanSAMI()));
    std::vector<std::string> reported;
    BatchCallbacks callbacks;
    callbacks.onOutcome = [&](const FileOutcome& outcome) {
      EXPECT_TRUE(outcome.result.ok()) << outcome.path;
      reported.push_back(outcome.path);
    };
    subconv::BatchSettings settings;
    settings.outputEncoding = vq::kEncodingUTF8;
    convertFiles(paths, settings, 4, callbacks, {}, {}, limit);
    EXPECT_EQ(reported, paths);
    for (int i = 0; i < 24; ++i)
      EXPECT_EQ(folder.read("f" + std::to_string(i) + ".srt"), fixtures::koreanSubRip()) << i;
  }
}

}  // namespace
