#include "cli/PlanReport.h"

namespace subconv::cli {

std::string reasonWithContext(const SaveResult& result) {
  // It names the character, the encoding and the line: all there is to say.
  if (result.reason == FailureReason::NotRepresentable && !result.detail.empty()) return result.detail;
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

std::string failureText(const FileOutcome& outcome) {
  if (!outcome.internalError.empty()) return "internal error: " + outcome.internalError;
  const SaveResult& result = outcome.result;
  std::string text = reasonWithContext(result);
  if (const ConversionWarning* blocks = result.warning(WarningKind::UnreadableBlocks))
    text += "; " + describeWarning(*blocks);
  return text;
}

std::string dryRunLine(const FileOutcome& outcome) {
  const SaveResult& result = outcome.result;
  if (!outcome.internalError.empty() || result.status == SaveStatus::Failed)
    return outcome.path + ": fails: " + failureText(outcome);
  if (result.status == SaveStatus::Unchanged)
    return outcome.path + ": unchanged (already in the output format, offset 0)";
  if (result.status == SaveStatus::Skipped) return outcome.path + ": skipped: " + reasonWithContext(result);
  std::string line = outcome.path + " -> ";
  if (result.languageOutputPaths.empty()) return line + result.outputPath;
  for (std::size_t i = 0; i < result.languageOutputPaths.size(); ++i)
    line += (i ? ", " : "") + result.languageOutputPaths[i];
  return line;
}

}  // namespace subconv::cli
