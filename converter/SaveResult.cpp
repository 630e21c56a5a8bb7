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
    case FailureReason::TimeOutOfRange:
      return "a time would lie past 99:59:59.999, the latest a subtitle file holds";
  }
  return "";
}

}  // namespace subconv
