#pragma once
// Runs the job of one file of a batch plan.

#include "converter/SaveResult.h"
#include "converter/SubtitleTypes.h"
#include "converter/batch/BatchPlan.h"
#include "converter/sami/LanguageSelection.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace subconv {

struct PlannedOutcome {
  SaveResult result;
  SubtitleType inputType = SubtitleTypeNone;  // the format the file was read as; None when not read
  std::optional<std::size_t> cues;            // how many cues a reader found; absent when none accepted the text
  // The languages of a SAMI input (cues not counted), when the settings ask
  // for them: what a window offers to pick from after a batch.
  std::vector<SamiLanguage> languages;
};

// A refused file is not opened: its outcome is the plan's refusal. Otherwise
// one SubtitleConverter reads the file and saves to the paths the plan gave,
// under the input's lock when the plan asks for it; with the settings'
// dryRun, it reads and converts alike and writes nothing. May throw what the
// job throws (std::bad_alloc).
PlannedOutcome convertPlannedFile(const PlannedFile& file, const BatchSettings& settings);

}  // namespace subconv
