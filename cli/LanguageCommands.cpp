// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LanguageCommands.h"

#include "cli/MessageCatalogue.h"

#include "cli/JsonReport.h"
#include "cli/PlanReport.h"
#include "converter/SubtitleConverter.h"
#include "converter/sami/SamiMerging.h"
#include "kit/AsciiCase.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace subconv::cli {
namespace {

std::string cueCount(std::size_t count) {
  return trFormat(count == 1 ? N_("{1} cue") : N_("{1} cues"), {std::to_string(count)});
}

// The part after the last slash, or the whole path when there is none.
std::string nameOf(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// For "ko,en" the first comma is at 2, so "ko" is taken and the search resumes at 3; no further
// comma is found and "en" ends the list. Empty text and a trailing comma both leave an empty code
// and are refused. The codes themselves are not checked here.
std::optional<std::vector<std::string>> parseLanguageList(const std::string& text) {
  std::vector<std::string> codes;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type comma = text.find(',', start);
    std::string code = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (code.empty()) return std::nullopt;
    codes.push_back(std::move(code));
    if (comma == std::string::npos) return codes;
    start = comma + 1;
  }
}

int listLanguages(const std::vector<std::string>& files, const ConversionSettings& settings, bool json,
                  CheckedOutput& out, std::ostream& err) {
  bool failed = false;
  for (const std::string& path : files) {
    SubtitleConverter job(path, SubtitleTypeSubRip, settings.inputEncoding, 0, settings.lineDelimiter, 0);
    FileOutcome outcome;
    outcome.path = path;
    outcome.inputType = job.inputType();
    if (job.subtitles()) outcome.cues = job.subtitles()->size();
    SaveResult& read = outcome.result;
    read.status = SaveStatus::Written;
    read.reason = job.readProblem() != FailureReason::None ? job.readProblem()
                  : job.subtitles()                        ? FailureReason::None
                                                           : FailureReason::NoSubtitles;
    if (read.reason != FailureReason::None) {
      read.status = SaveStatus::Failed;
      read.detail = job.readDetail();
    } else {
      read.inputEncoding = job.inputEncoding();
    }
    read.warnings = job.readingWarnings();
    const std::vector<SamiLanguage> languages =
        read.status == SaveStatus::Failed ? std::vector<SamiLanguage>() : job.languages();
    if (read.status == SaveStatus::Failed) {
      failed = true;
      err << trFormat("subconv: {1}: {2}", {path, failureText(outcome)}) << '\n';
      if (json) out.line(jsonListingLine(outcome, languages));
      continue;
    }
    if (json) {
      out.line(jsonListingLine(outcome, languages));
      continue;
    }
    if (languages.empty()) {
      out.line(trFormat("{1}: no language named: {2}", {path, cueCount(job.subtitles()->size())}));
      continue;
    }
    for (const SamiLanguage& language : languages) {
      std::string line = path + ": " + language.code + " (";
      for (std::size_t i = 0; i < language.classes.size(); ++i) line += (i ? ", " : "") + language.classes[i];
      if (!language.displayName.empty()) line += ", " + language.displayName;
      out.line(line + "): " + cueCount(language.cues));
    }
  }
  return failed ? 1 : 0;
}

MergeLanguages mergeLanguages(const std::vector<std::string>& files, const std::vector<std::string>& given) {
  MergeLanguages result;
  if (!given.empty()) {
    if (given.size() != files.size()) {
      result.usageError = trFormat("--language gives {1} languages for {2} files to merge",
                                   {std::to_string(given.size()), std::to_string(files.size())});
      return result;
    }
    for (const std::string& code : given) {
      std::string language = languageOfLangValue(code);
      result.codes.push_back(language.empty() ? code : language);
    }
  } else {
    for (const std::string& path : files) {
      std::string language = languageOfFileName(path);
      if (language.empty()) {
        result.usageError = trFormat(
            "cannot tell the language of {1} from its name (such as film.ko.srt); give them all with --language, "
            "such as ko,en",
            {path});
        return result;
      }
      result.codes.push_back(std::move(language));
    }
  }
  for (std::size_t i = 0; i < result.codes.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (vq::asciiLowercase(result.codes[i]) == vq::asciiLowercase(result.codes[j])) {
        result.usageError = trFormat("{1} and {2} are both in {3}", {files[j], files[i], result.codes[i]});
        return result;
      }
    }
  }
  return result;
}

// The list must not be empty. With "subs/film.ko.srt" first and the folder "out", the base
// "subs/film" becomes "out/film" and the result "out/film.smi". Without an output folder the first
// file's own folder is kept.
std::string mergeOutputPath(const std::vector<std::string>& files, const std::string& outputFolder) {
  std::string base = nameWithoutLanguage(files.front());
  if (!outputFolder.empty()) base = outputFolder + (outputFolder.back() == '/' ? "" : "/") + nameOf(base);
  return base + ".smi";
}

int runMerge(const std::vector<std::string>& files, const std::vector<std::string>& languages,
             const ConversionSettings& settings, bool verbose, std::ostream& err) {
  MergeRequest request;
  request.paths = files;
  request.languages = languages;
  request.inputEncoding = settings.inputEncoding;
  request.outputEncoding = settings.outputEncoding;
  request.lineDelimiter = settings.lineDelimiter;
  request.offset = settings.offset;
  request.outputPath = mergeOutputPath(files, settings.outputFolder);
  struct stat info {};
  if (settings.noClobber && ::lstat(request.outputPath.c_str(), &info) == 0) {
    SaveResult skipped;
    skipped.status = SaveStatus::Skipped;
    skipped.reason = FailureReason::OutputExists;
    skipped.outputPath = request.outputPath;
    err << trFormat("subconv: note: {1} skipped: {2}", {files.front(), reasonWithContext(skipped)}) << '\n';
    return 0;
  }
  const SaveResult result = mergeIntoBilingualSAMI(request);
  if (result.status != SaveStatus::Written) {
    // A file that could not be read is named first, as in a batch.
    SaveResult shown = result;
    std::string subject = files.front();
    if (!shown.otherPath.empty() && shown.reason != FailureReason::OutputIsAnInput) {
      subject = shown.otherPath;
      shown.otherPath.clear();
    }
    err << trFormat("subconv: {1}: {2}", {subject, reasonWithContext(shown)}) << '\n';
    return 1;
  }
  if (verbose) {
    err << "subconv: ";
    for (std::size_t i = 0; i < files.size(); ++i) err << (i ? " + " : "") << files[i] << " (" << languages[i] << ")";
    err << " -> " << result.outputPath << '\n';
  }
  return 0;
}

}  // namespace subconv::cli
