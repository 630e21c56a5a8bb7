#pragma once
// The --dry-run report: one line per file of a batch plan, in the order
// given, telling what a run would do. Nothing is read but file metadata, so
// a file's content (a SubRip text in a .smi file, say) can still change the
// outcome of the real run.

#include "converter/BatchPlan.h"

#include <cstddef>
#include <ostream>
#include <string>

namespace subconv::cli {

// A reason with what it concerns: "REASON (OUTPUT[, which is|also the output
// of OTHER][: DETAIL])", or the other input alone for a duplicate.
std::string reasonWithContext(const SaveResult& result);

// Writes "INPUT -> OUTPUT", "INPUT: unchanged (...)", "INPUT: skipped: WHY"
// or "INPUT: fails: WHY" for each file; returns how many would fail.
std::size_t printPlan(const BatchPlan& plan, std::ostream& out);

}  // namespace subconv::cli
