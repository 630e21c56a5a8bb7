#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments a batch takes from the window once, at its start, and hands
// to the conversion job of each of its files.

#include "app/FilePaths.h"
#include "converter/SaveResult.h"
#include "converter/SubtitleTypes.h"
#include "converter/batch/BatchPlan.h"
#include "converter/batch/PlannedConversion.h"

#include <functional>
#include <string>

namespace subconv::app {

struct BatchArguments {
  SubtitleType outputType = SubtitleTypeNone;
  StringEncoding inputEncoding = 0;
  StringEncoding outputEncoding = 0;
  LineDelimiterType lineDelimiter = LineDelimiterTypeUnix;
  double sync = 0;
  // A SAMI input written as SubRip: the one language kept (a code such as
  // "ko"; empty keeps them all together), or a file for each language.
  std::string language{};
  bool splitLanguages = false;
  // <i>, <b>, <u> and <font color> kept as SubRip tags.
  bool keepStyling = false;
  // The output encoding and line ends were picked rather than left to the
  // input: they apply to a file written in its own format too.
  bool outputEncodingChosen = false;
  bool lineDelimiterChosen = false;

  friend bool operator==(const BatchArguments&, const BatchArguments&) = default;
};

// Converts one file and says what became of it. Runs on the main thread.
using ConversionRunner = std::function<SaveResult(const FilePath& path, const BatchArguments& arguments)>;

// The plan of a batch of `paths` with these arguments.
BatchPlan planBatch(const FilePaths& paths, const BatchArguments& arguments);

// The job of one file of a plan: writes where the plan says, and lists the
// languages of a SAMI input for the window to offer.
PlannedOutcome runPlannedJob(const PlannedFile& file, const BatchArguments& arguments);

// The real runner for one file on its own: a plan of that file, then its job.
SaveResult runConversionJob(const FilePath& path, const BatchArguments& arguments);

}  // namespace subconv::app
