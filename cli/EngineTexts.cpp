#include "cli/EngineTexts.h"

#include "cli/MessageCatalogue.h"

namespace subconv::cli {
namespace {

// A catalogue key per kind: {1} the count, {2} the line or cue of the first.
// The window's Korean says the same in the same words.
const char* warningPattern(WarningKind kind, bool placeKnown) {
  switch (kind) {
    case WarningKind::UnreadableBlocks:
      return N_("{1} blocks could not be read and were left out (the first at line {2})");
    case WarningKind::UnshiftedBlocks:
      return N_("{1} blocks could not be read and were kept as written, unshifted (the first at line {2})");
    case WarningKind::ReplacedBytes:
      return N_("{1} byte sequences not valid in the input encoding were read as U+FFFD (the first on line {2})");
    case WarningKind::MistypedTimeLines:
      return placeKnown ? N_("{1} lines with a mistyped arrow were read as a time line starting a new cue (the first "
                             "at line {2})")
                        : N_("{1} lines with a mistyped arrow were read as a time line starting a new cue");
    case WarningKind::LateSyncPoints:
      return placeKnown ? N_("{1} sync points past 99:59:59.999 were left out (the first at line {2})")
                        : N_("{1} sync points past 99:59:59.999 were left out");
    case WarningKind::EmptyCuesShown:
      return N_("{1} cues of no length were shown until the next cue (the first is cue {2})");
    case WarningKind::EmptyCuesLeftOut:
      return N_("{1} cues of no length were left out (the first is cue {2})");
    case WarningKind::CuesBeforeZero:
      return N_("{1} cues would lie wholly before 00:00:00 with the offset and were left out (the first is cue {2})");
    case WarningKind::CuesStartedAtZero:
      return N_("{1} cues would start before 00:00:00 with the offset and start at 00:00:00 (the first is cue {2})");
    case WarningKind::DeepStyling:
      return N_(
          "{1} cues held style tags nested more than 64 deep, and those deeper were left out (the first is cue "
          "{2})");
  }
  return nullptr;
}

}  // namespace

const char* failureReasonText(FailureReason reason) {
  const char* english = describeFailure(reason);
  return english && *english ? tr(english) : english;
}

std::string warningText(const ConversionWarning& warning) {
  const char* pattern = warningPattern(warning.kind, warning.first != 0);
  // The English wording depends on the count (was/were, it/they) in ways
  // the keys leave out: untranslated, it is the engine's sentence.
  if (pattern == nullptr || tr(pattern) == pattern) return describeWarning(warning);
  return trFormat(pattern, {std::to_string(warning.count), std::to_string(warning.first)});
}

}  // namespace subconv::cli
