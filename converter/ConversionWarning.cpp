#include "converter/ConversionWarning.h"

#include <algorithm>

namespace subconv {
namespace {

// "1 block ... was", "2 blocks ... were".
std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

const char* wasOrWere(std::size_t count) { return count == 1 ? "was" : "were"; }

}  // namespace

void addWarning(std::vector<ConversionWarning>& warnings, WarningKind kind, std::size_t where, std::size_t count) {
  if (count == 0) return;
  auto known =
      std::find_if(warnings.begin(), warnings.end(), [&](const ConversionWarning& w) { return w.kind == kind; });
  if (known == warnings.end()) {
    warnings.push_back({kind, count, where});
  } else {
    known->count += count;
  }
}

void addWarnings(std::vector<ConversionWarning>& warnings, const std::vector<ConversionWarning>& more) {
  for (const ConversionWarning& warning : more) addWarning(warnings, warning.kind, warning.first, warning.count);
}

std::string describeWarning(const ConversionWarning& warning) {
  const std::size_t n = warning.count;
  const std::string line = std::to_string(warning.first);
  const std::string atLine =
      warning.first == 0 ? std::string() : (n == 1 ? " (at line " : " (the first at line ") + line + ")";
  const std::string cue = (n == 1 ? " (cue " : " (the first is cue ") + line + ")";
  switch (warning.kind) {
    case WarningKind::UnreadableBlocks:
      return counted(n, "block", "blocks") + " could not be read and " + wasOrWere(n) + " left out" +
             " (the first at line " + line + ")";
    case WarningKind::UnshiftedBlocks:
      return counted(n, "block", "blocks") + " could not be read and " + wasOrWere(n) +
             " kept as written, unshifted (the first at line " + line + ")";
    case WarningKind::ReplacedBytes:
      return counted(n, "byte sequence", "byte sequences") + " not valid in the input encoding " + wasOrWere(n) +
             " read as U+FFFD" + (n == 1 ? " (on line " : " (the first on line ") + line + ")";
    case WarningKind::MistypedTimeLines:
      return counted(n, "line", "lines") + " with a mistyped arrow " + wasOrWere(n) + " read as a time line" +
             " starting a new cue" + atLine;
    case WarningKind::LateSyncPoints:
      return counted(n, "sync point", "sync points") + " past 99:59:59.999 " + wasOrWere(n) + " left out" + atLine;
    case WarningKind::EmptyCuesShown:
      return counted(n, "cue", "cues") + " of no length or ending before " + (n == 1 ? "it starts" : "they start") +
             " " + wasOrWere(n) + " shown until the next cue" + cue;
    case WarningKind::EmptyCuesLeftOut:
      return counted(n, "cue", "cues") + " of no length or ending before " + (n == 1 ? "it starts" : "they start") +
             " " + wasOrWere(n) + " left out, the next cue starting at once" + cue;
    case WarningKind::CuesBeforeZero:
      return counted(n, "cue", "cues") + " would lie wholly before 00:00:00 with the offset and " + wasOrWere(n) +
             " left out" + cue;
    case WarningKind::CuesStartedAtZero:
      return counted(n, "cue", "cues") + " would start before 00:00:00 with the offset and " +
             (n == 1 ? "starts" : "start") + " at 00:00:00" + cue;
    case WarningKind::DeepStyling:
      return counted(n, "cue", "cues") + " held style tags nested more than 64 deep, and those deeper " + wasOrWere(2) +
             " left out" + cue;
  }
  return {};
}

std::size_t warningCount(const std::vector<ConversionWarning>& warnings) {
  std::size_t count = 0;
  for (const ConversionWarning& warning : warnings) count += warning.count;
  return count;
}

}  // namespace subconv
