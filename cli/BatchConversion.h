#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one conversion job per file on a pool of threads and hands the
// outcomes back on the calling thread, in the order the files were given.

#include "converter/SaveResult.h"
#include "converter/SubtitleTypes.h"
#include "converter/batch/BatchPlan.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace subconv::cli {

// The arguments every job of a batch shares.
using ConversionSettings = BatchSettings;

struct FileOutcome {
  std::string path;  // as given
  SaveResult result;
  SubtitleType inputType = SubtitleTypeNone;  // the format the file was read as
  std::optional<std::size_t> cues;            // how many cues a reader found; absent when none accepted the text
  std::string internalError;                  // what an escaped exception said; result is Failed then
};

struct BatchCallbacks {
  // Once per file, in the order of the paths, as soon as that file and every
  // file before it are done.
  std::function<void(const FileOutcome&)> onOutcome;
  // The number of files done so far, in whatever order they finish.
  std::function<void(std::size_t done)> onProgress;
};

// How much input the jobs of a batch read at once, at most: further jobs
// wait until earlier ones finish, however many threads there are. A larger
// file still runs, alone.
inline constexpr std::uint64_t kInputBytesInFlight = std::uint64_t{64} << 20;

// The threads a batch is converted on by default: one per hardware thread,
// but no more than four while the inputs are small.
unsigned threadsFor(const BatchPlan& plan);

// Converts every path with `settings` on up to `threads` threads (at least
// one), as one BatchPlan: no two jobs touch the same file, so they all run
// at once. A file named twice is converted once and its later namings are
// Skipped; files whose outputs would meet an input or each other fail
// without a write. The callbacks run on the calling thread, never at the
// same time; returns after the last one.
// `subFolders` and `looks` as BatchPlan takes them. `threads` 0 means
// threadsFor(the batch's plan). The jobs at work read at most
// `inputBytesInFlight` together, or one job alone.
void convertFiles(const std::vector<std::string>& paths, const ConversionSettings& settings, unsigned threads,
                  const BatchCallbacks& callbacks, const std::vector<std::string>& subFolders = {},
                  const std::vector<std::optional<InputLook>>& looks = {},
                  std::uint64_t inputBytesInFlight = kInputBytesInFlight);

// One planned job: reads, converts and saves. Never throws.
FileOutcome convertFile(const PlannedFile& file, const ConversionSettings& settings);

}  // namespace subconv::cli
