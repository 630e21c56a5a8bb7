#pragma once
// How the tool words a file's outcome: the reasons of its stderr lines and
// the --dry-run report, one line per file telling what the run gives. A dry
// run reads and converts each file as the run does, so its line holds the
// run's own outcome and reason.

#include "cli/BatchConversion.h"
#include "converter/SaveResult.h"

#include <string>

namespace subconv::cli {

// A reason with what it concerns: "REASON (OUTPUT[, which is|also the output
// of OTHER][: DETAIL])", or the other input alone for a duplicate.
std::string reasonWithContext(const SaveResult& result);

// Why a file failed, as its stderr line and the dry run give it: the reason
// with its context, then the blocks that could not be read, which most often
// are why a file read no cue.
std::string failureText(const FileOutcome& outcome);

// "INPUT -> OUTPUT" (every file of a file per language, joined by ", "),
// "INPUT: unchanged (...)", "INPUT: skipped: WHY" or "INPUT: fails: WHY".
std::string dryRunLine(const FileOutcome& outcome);

}  // namespace subconv::cli
