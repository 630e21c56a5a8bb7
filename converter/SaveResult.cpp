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
  }
  return "";
}

}  // namespace subconv
