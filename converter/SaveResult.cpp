#include "converter/SaveResult.h"

#include "kit/FileIO.h"

namespace subconv {

// 256u << 20 is 268,435,456 bytes, so "MB" here means 2^20 bytes. Changing the constant stops the
// build until this check and the phrase are changed with it.
static_assert(vq::kLargestReadableFile == 256u << 20, "the TooLarge text names the limit");

const ConversionWarning* SaveResult::warning(WarningKind kind) const {
  for (const ConversionWarning& w : warnings)
    if (w.kind == kind) return &w;
  return nullptr;
}

const char* describeFailure(FailureReason reason) {
  switch (reason) {
    case FailureReason::None:
      return "";
    case FailureReason::Unreadable:
      return "cannot read the file";
    case FailureReason::Undecodable:
      return "the text cannot be decoded in the input encoding";
    case FailureReason::NoSubtitles:
      return "no subtitles found";
    case FailureReason::CannotWrite:
      return "cannot write the output file";
    case FailureReason::NotRepresentable:
      return "the text cannot be represented in the output encoding";
    case FailureReason::TimeOutOfRange:
      return "a time would lie past 99:59:59.999, the latest a subtitle file holds";
    case FailureReason::TooLarge:
      return "file too large (the limit is 256 MB)";
    case FailureReason::NotRegularFile:
      return "not a regular file";
    case FailureReason::OutputNotRegularFile:
      return "the output path is not a regular file; it was left alone";
    case FailureReason::OutputReadOnly:
      return "the output file is read-only";
    case FailureReason::OutputOwnerNotKept:
      return "the output file's owner cannot be kept";
    case FailureReason::OutputIsAnInput:
      return "the output would replace another input of this batch";
    case FailureReason::SharedOutput:
      return "another input of this batch would write the same output";
    case FailureReason::DuplicateInput:
      return "the same file is named earlier in this batch";
    case FailureReason::OutputExists:
      return "the output exists and is not replaced";
    case FailureReason::Unlockable:
      return "the file cannot be locked against another run";
    case FailureReason::LanguageAbsent:
      return "the language is not in the file";
    case FailureReason::SAMIUnderOutputName:
      return "holds SAMI; its SubRip would replace it: rename it or use -o DIR";
    case FailureReason::SubRipUnderOutputName:
      return "holds SubRip; its SAMI would replace it: rename it or use -o DIR";
    case FailureReason::WebVTTUnderOutputName:
      return "holds WebVTT; its conversion would replace it: rename it or use -o DIR";
    case FailureReason::OutputOfAnotherInput:
      return "it is the output of another input of this batch, which replaces it";
    case FailureReason::TooManyLanguages:
      return "too many languages for a file each";
    case FailureReason::SyncCueAbsent:
      return "a sync point names a SubRip cue number the file does not hold";
    case FailureReason::SyncScaleUnusable:
      return "the sync points give no scale from 0.5 to 2 for this file";
  }
  return "";
}

FailureReason underOutputName(SubtitleType content) {
  switch (content) {
    case SubtitleTypeSAMI:
      return FailureReason::SAMIUnderOutputName;
    case SubtitleTypeWebVTT:
      return FailureReason::WebVTTUnderOutputName;
    default:
      return FailureReason::SubRipUnderOutputName;
  }
}

}  // namespace subconv
