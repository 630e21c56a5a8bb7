#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one conversion job per file on a pool of threads and hands the
// outcomes back on the calling thread, in the order the files were given.

#include "converter/SaveResult.h"
#include "converter/SubtitleTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace subconv::cli {

// The arguments every job of a batch shares.
struct ConversionSettings {
  SubtitleType outputType = SubtitleTypeSubRip;
  StringEncoding inputEncoding = 0;  // detect
  StringEncoding outputEncoding = vq::kEncodingUTF8;
  LineDelimiterType lineDelimiter = LineDelimiterTypeUnix;
  double offset = 0;
};

struct FileOutcome {
  std::string path;  // as given
  SaveResult result;
  SubtitleType inputType = SubtitleTypeNone;  // the format the file was read as
  std::string internalError;                  // what an escaped exception said; result is Failed then
};

struct BatchCallbacks {
  // Once per file, in the order of the paths, as soon as that file and every
  // file before it are done.
  std::function<void(const FileOutcome&)> onOutcome;
  // The number of files done so far, in whatever order they finish.
  std::function<void(std::size_t done)> onProgress;
};

// Converts every path with `settings` on up to `threads` threads (at least
// one). Files whose outputs could meet (same folder and name before the
// extension, such as a.smi and a.sami, or one file named twice) are converted
// one after another, in the order given, so the result is that of a
// sequential run. The callbacks run on the calling thread, never at the
// same time; returns after the last one.
void convertFiles(const std::vector<std::string>& paths, const ConversionSettings& settings, unsigned threads,
                  const BatchCallbacks& callbacks);

// One job: reads, converts and saves `path`. Never throws.
FileOutcome convertFile(const std::string& path, const ConversionSettings& settings);

}  // namespace subconv::cli
