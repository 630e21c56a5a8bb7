#include "cli/PlanReport.h"

#include "converter/PathNames.h"
#include "converter/PlannedConversion.h"

#include <sys/stat.h>

namespace subconv::cli {
namespace {

bool isReadableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

std::string reasonWithContext(const SaveResult& result) {
  const char* reason = describeFailure(result.reason);
  std::string line = reason && *reason ? reason : "conversion failed";
  std::string context = result.outputPath;
  if (context.empty()) {
    context = result.otherPath;
  } else if (!result.otherPath.empty() && result.otherPath != result.outputPath) {
    context += result.reason == FailureReason::SharedOutput ? ", also the output of " : ", which is ";
    context += result.otherPath;
  }
  if (!result.detail.empty()) context += (context.empty() ? "" : ": ") + result.detail;
  if (!context.empty()) line += " (" + context + ")";
  return line;
}

std::size_t printPlan(const BatchPlan& plan, std::ostream& out) {
  std::size_t failing = 0;
  const BatchSettings& settings = plan.settings();
  for (const PlannedFile& file : plan.files()) {
    out << file.inputPath;
    if (file.refusal) {
      const bool failed = file.refusal->status == SaveStatus::Failed;
      failing += failed ? 1 : 0;
      out << (failed ? ": fails: " : ": skipped: ") << reasonWithContext(*file.refusal) << '\n';
      continue;
    }
    if (!isReadableFile(file.inputPath)) {
      ++failing;
      out << ": fails: " << describeFailure(FailureReason::Unreadable) << '\n';
      continue;
    }
    if (file.expectedFormat == SubtitleTypeNone) {
      // No reader takes a file by such a name.
      ++failing;
      out << ": fails: " << describeFailure(FailureReason::NoSubtitles) << '\n';
      continue;
    }
    // The job decides from the content, as the run will.
    const PlannedOutcome intended = previewPlannedFile(file, settings);
    const SaveResult& result = intended.result;
    if (result.status == SaveStatus::Failed || result.status == SaveStatus::Skipped) {
      const bool failed = result.status == SaveStatus::Failed;
      failing += failed ? 1 : 0;
      out << (failed ? ": fails: " : ": skipped: ") << reasonWithContext(result) << '\n';
      continue;
    }
    if (result.status == SaveStatus::Unchanged) {
      out << ": unchanged (already in the output format, offset 0)\n";
      continue;
    }
    const std::string& output = result.outputPath;
    out << " -> " << output;
    // Which languages a file holds only reading it tells.
    if (settings.splitLanguages && intended.inputType == SubtitleTypeSAMI && output == file.subRipOutputPath) {
      out << ", or one file per language (" << deletingPathExtension(output) << ".LANG.srt)";
    }
    out << '\n';
  }
  return failing;
}

}  // namespace subconv::cli
