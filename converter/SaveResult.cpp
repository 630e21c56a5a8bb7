#include "converter/SaveResult.h"

namespace subconv {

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
  }
  return "";
}

}  // namespace subconv
