#pragma once
// The five arguments a batch takes from the window once, at its start, and
// hands to the conversion job of each of its files.

#include "app/FilePaths.h"
#include "converter/SaveResult.h"
#include "converter/SubtitleTypes.h"

#include <functional>

namespace subconv::app {

struct BatchArguments {
  SubtitleType outputType = SubtitleTypeNone;
  StringEncoding inputEncoding = 0;
  StringEncoding outputEncoding = 0;
  LineDelimiterType lineDelimiter = LineDelimiterTypeUnix;
  double sync = 0;

  friend bool operator==(const BatchArguments&, const BatchArguments&) = default;
};

// Converts one file and says what became of it. Runs on the main thread.
using ConversionRunner = std::function<SaveResult(const FilePath& path, const BatchArguments& arguments)>;

// The real runner: one SubtitleConverter for the file, then its save().
SaveResult runConversionJob(const FilePath& path, const BatchArguments& arguments);

}  // namespace subconv::app
