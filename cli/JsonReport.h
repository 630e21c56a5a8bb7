#pragma once
// The --json report: one object per file (and per folder that gave no file),
// each on its own line, for scripts and media servers.
//
// Fields, always all present, in this order:
//   input     the path as given or found in a folder
//   output    the file written, or the one a failed write aimed at; else null
//   status    "written", "unchanged", "skipped" (a file the plan or -n
//             skipped, a folder without subtitle files) or "failed"; a dry
//             run gives what the run would give
//   reason    why it was unchanged, skipped or failed; null when written
//   encoding  the input's encoding as --list-encodings names it; null when
//             the file was not read
//   cues      how many cues were read; null when no reader accepted the text
//   warnings  texts of what was left out of a written file; [] when nothing
//   outputs   only for a file per language: every file written
//
// --list-languages gives the same fields (output null, status "listed" or
// "failed"), then
//   languages one object per language named: code, classes (the style
//             sheet's), name (null when none), cues (of that language alone)

#include "cli/BatchConversion.h"
#include "cli/FileDiscovery.h"
#include "converter/sami/LanguageSelection.h"

#include <string>

namespace subconv::cli {

std::string jsonReportLine(const FileOutcome& outcome);
std::string jsonReportLine(const FolderReport& folder);
// A file's line of --list-languages --json: status "listed" unless the
// result failed.
std::string jsonListingLine(const FileOutcome& outcome, const std::vector<SamiLanguage>& languages);

}  // namespace subconv::cli
