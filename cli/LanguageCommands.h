// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's language commands: listing the languages of SAMI files and
// joining SubRip files into one bilingual SAMI file.

#include "cli/BatchConversion.h"
#include "cli/CheckedOutput.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace subconv::cli {

// "ko,en" as its codes; nothing for an empty code ("ko,,en").
std::optional<std::vector<std::string>> parseLanguageList(const std::string& text);

// One line per language of each file on `out`:
//   film.smi: ko (KRCC, Korean): 118 cues
// and "FILE: no language named: N cues" for a file that names none; with
// `json`, one object per file instead (jsonListingLine). A file that cannot
// be read gets a line on `err` (and its object). Returns the exit status.
int listLanguages(const std::vector<std::string>& files, const ConversionSettings& settings, bool json,
                  CheckedOutput& out, std::ostream& err);

// --merge: the languages of `files` (the given list, else each file's name),
// or why they cannot be told apart, as a usage error.
struct MergeLanguages {
  std::vector<std::string> codes;
  std::string usageError;  // empty when the codes are good
};
MergeLanguages mergeLanguages(const std::vector<std::string>& files, const std::vector<std::string>& given);

// Where --merge writes: the first file's name without its language and
// extension, with ".smi", inside the output folder when one is given.
std::string mergeOutputPath(const std::vector<std::string>& files, const std::string& outputFolder);

// Joins `files` into one bilingual SAMI file and reports as a batch of one.
int runMerge(const std::vector<std::string>& files, const std::vector<std::string>& languages,
             const ConversionSettings& settings, bool verbose, std::ostream& err);

}  // namespace subconv::cli
