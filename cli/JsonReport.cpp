#include "cli/JsonReport.h"

#include "cli/JsonLine.h"
#include "kit/TextEncoding.h"

#include <cstdio>

namespace subconv::cli {
namespace {

const char* formatName(SubtitleType type) {
  switch (type) {
    case SubtitleTypeSAMI:
      return "SAMI";
    case SubtitleTypeSubRip:
      return "SubRip";
    case SubtitleTypeWebVTT:
      return "WebVTT";
    default:
      return "in the output format";
  }
}

// 0 stands for no known encoding and becomes null. An encoding without a display name is still
// reported, as hexadecimal: 255 would give "0xff". The buffer has room for the prefix, 16 digits
// and the terminator.
std::optional<std::string> encodingName(StringEncoding encoding) {
  if (encoding == 0) return std::nullopt;
  std::string name = vq::displayName(encoding);
  if (!name.empty()) return name;
  char number[32];
  std::snprintf(number, sizeof number, "0x%llx", static_cast<unsigned long long>(encoding));
  return number;
}

// The warning lines' texts.
std::vector<std::string> warningsOf(const SaveResult& result) {
  std::vector<std::string> warnings;
  for (const subconv::ConversionWarning& warning : result.warnings)
    warnings.push_back(subconv::describeWarning(warning));
  return warnings;
}

}  // namespace

std::string jsonListingLine(const FileOutcome& outcome, const std::vector<SamiLanguage>& languages) {
  const SaveResult& result = outcome.result;
  const bool failed = result.status == SaveStatus::Failed;
  std::optional<std::string> reason;
  if (failed) {
    const char* text = describeFailure(result.reason);
    reason = text && *text ? text : "cannot list the languages";
    if (!result.detail.empty()) *reason += ": " + result.detail;
  }
  std::optional<std::uint64_t> cues;
  if (outcome.cues) cues = *outcome.cues;
  std::vector<JsonLine> entries;
  for (const SamiLanguage& language : languages) {
    entries.push_back(JsonLine()
                          .string("code", language.code)
                          .strings("classes", language.classes)
                          .stringOrNull("name", language.displayName.empty()
                                                    ? std::nullopt
                                                    : std::optional<std::string>(language.displayName))
                          .numberOrNull("cues", language.cues));
  }
  return JsonLine()
      .string("input", outcome.path)
      .stringOrNull("output", std::nullopt)
      .string("status", failed ? "failed" : "listed")
      .stringOrNull("reason", reason)
      .stringOrNull("encoding", encodingName(result.inputEncoding))
      .numberOrNull("cues", cues)
      .strings("warnings", warningsOf(result))
      .numberOrNull("warningCount", std::optional<std::uint64_t>(subconv::warningCount(result.warnings)))
      .objects("languages", entries)
      .line();
}

std::string jsonReportLine(const FileOutcome& outcome) {
  const SaveResult& result = outcome.result;
  const bool failed = !outcome.internalError.empty() || result.status == SaveStatus::Failed;
  std::optional<std::string> reason;
  const char* status = "written";
  if (failed) {
    status = "failed";
    if (!outcome.internalError.empty()) {
      reason = "internal error: " + outcome.internalError;
    } else {
      const char* text = describeFailure(result.reason);
      reason = text && *text ? text : "conversion failed";
      if (result.reason == FailureReason::NotRepresentable && !result.detail.empty()) {
        reason = result.detail;  // the character, the encoding and the line
      } else if (!result.detail.empty()) {
        *reason += ": " + result.detail;
      }
    }
  } else if (result.status == SaveStatus::Unchanged) {
    status = "unchanged";
    reason = std::string("already ") + formatName(outcome.inputType) + " and the offset is 0";
  } else if (result.status == SaveStatus::Skipped) {
    status = "skipped";
    const char* text = describeFailure(result.reason);
    reason = text && *text ? text : "skipped";
    // A duplicate names the file it repeats.
    if (!result.otherPath.empty()) *reason += " (" + result.otherPath + ")";
  }
  const std::vector<std::string> warnings = warningsOf(result);
  std::optional<std::uint64_t> cues;
  if (outcome.cues) cues = *outcome.cues;
  JsonLine line;
  line.string("input", outcome.path)
      .stringOrNull("output", result.outputPath.empty() ? std::nullopt : std::optional(result.outputPath))
      .string("status", status)
      .stringOrNull("reason", reason)
      .stringOrNull("encoding", encodingName(result.inputEncoding))
      .numberOrNull("cues", cues)
      .strings("warnings", warnings)
      .numberOrNull("warningCount", std::optional<std::uint64_t>(subconv::warningCount(result.warnings)));
  // A file per language: every one written.
  if (!result.languageOutputPaths.empty()) line.strings("outputs", result.languageOutputPaths);
  return line.line();
}

std::string jsonReportLine(const FolderReport& folder) {
  std::string reason =
      folder.unreadable ? "cannot read the folder" : "no subtitle files (.smi, .sami, .srt) in the folder";
  if (folder.unreadable && !folder.detail.empty()) reason += ": " + folder.detail;
  if (folder.hasSubFolders) reason += "; -r converts those in its sub-folders";
  return JsonLine()
      .string("input", folder.folder)
      .stringOrNull("output", std::nullopt)
      .string("status", folder.unreadable ? "failed" : "skipped")
      .stringOrNull("reason", reason)
      .stringOrNull("encoding", std::nullopt)
      .numberOrNull("cues", std::nullopt)
      .strings("warnings", {})
      .numberOrNull("warningCount", std::optional<std::uint64_t>(0))
      .line();
}

}  // namespace subconv::cli
