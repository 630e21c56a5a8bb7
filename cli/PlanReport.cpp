#include "cli/PlanReport.h"

#include "cli/EngineTexts.h"
#include "cli/MessageCatalogue.h"

namespace subconv::cli {

std::string reasonWithContext(const SaveResult& result) {
  // It names the character, the encoding and the line: all there is to say.
  if (result.reason == FailureReason::NotRepresentable && !result.detail.empty()) return result.detail;
  const char* reason = failureReasonText(result.reason);
  std::string line = reason && *reason ? reason : tr("conversion failed");
  std::string context = result.outputPath;
  if (context.empty()) {
    context = result.otherPath;
  } else if (!result.otherPath.empty() && result.otherPath != result.outputPath) {
    context +=
        trFormat(result.reason == FailureReason::SharedOutput ? N_(", also the output of {1}") : N_(", which is {1}"),
                 {result.otherPath});
  }
  if (!result.detail.empty()) context += (context.empty() ? "" : ": ") + result.detail;
  if (!context.empty()) line += " (" + context + ")";
  return line;
}

std::string failureText(const FileOutcome& outcome) {
  if (!outcome.internalError.empty()) return trFormat("internal error: {1}", {outcome.internalError});
  const SaveResult& result = outcome.result;
  std::string text = reasonWithContext(result);
  if (const ConversionWarning* blocks = result.warning(WarningKind::UnreadableBlocks))
    text += "; " + warningText(*blocks);
  return text;
}

std::string dryRunLine(const FileOutcome& outcome) {
  const SaveResult& result = outcome.result;
  if (!outcome.internalError.empty() || result.status == SaveStatus::Failed)
    return trFormat("{1}: fails: {2}", {outcome.path, failureText(outcome)});
  if (result.status == SaveStatus::Unchanged)
    return trFormat("{1}: unchanged (already in the output format, offset 0)", {outcome.path});
  if (result.status == SaveStatus::Skipped)
    return trFormat("{1}: skipped: {2}", {outcome.path, reasonWithContext(result)});
  std::string line = outcome.path + " -> ";
  if (result.languageOutputPaths.empty()) return line + result.outputPath;
  for (std::size_t i = 0; i < result.languageOutputPaths.size(); ++i)
    line += (i ? ", " : "") + result.languageOutputPaths[i];
  return line;
}

}  // namespace subconv::cli
