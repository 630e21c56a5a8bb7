// The job's road for documents without a file: standard input in, standard
// output out.

#include "converter/DocumentOutput.h"
#include "converter/InputDecoding.h"
#include "converter/SubtitleConverter.h"
#include "converter/SubtitleFormats.h"

namespace subconv {

SubtitleConverter::SubtitleConverter(std::string_view bytes, SubtitleType inputType, SubtitleType outputType,
                                     StringEncoding inputEncoding, StringEncoding outputEncoding,
                                     LineDelimiterType lineDelimiterType, double sync)
    : sync_(sync),
      inputEncoding_(inputEncoding),
      outputEncoding_(outputEncoding),
      lineDelimiterType_(lineDelimiterType),
      outputType_(outputType) {
  DecodedInput input = decodeInput(bytes, inputEncoding_);
  inputEncoding_ = input.encoding;
  inputByteOrderMark_ = input.byteOrderMark;
  if (!input.text) readFailure_ = FailureReason::Undecodable;
  addWarning(decodeWarnings_, WarningKind::ReplacedBytes, input.firstReplacedLine, input.replaced);
  if (outputEncoding_ == 0) outputEncoding_ = inputEncoding_;

  auto own = std::make_shared<icu::UnicodeString>(input.text ? std::move(*input.text) : icu::UnicodeString());
  const icu::UnicodeString& text = *own;
  // Re-timing in the input's own format keeps the text as it was, as a file
  // job does.
  const bool sameFormatAsked = subtitleFormat(outputType_) != nullptr;
  joinLineEnds(*own, input.text && sameFormatAsked);
  const SubtitleFormat* named = subtitleFormat(inputType);
  if (named) inputType_ = named->type();
  if (!named || !readWith(*named, text, own)) readWithOthers(named, text, own);
  if (inputType_ != outputType_) forgetOriginalText();
}

SaveResult SubtitleConverter::render(std::string& document) {
  document.clear();
  // The writers append their bytes here while this is set; reset on every
  // way out.
  struct Target {
    MemoryTarget*& slot;
    ~Target() { slot = nullptr; }
  } target{renderTarget_};
  MemoryTarget memory{std::move(document), true};
  renderTarget_ = &memory;
  SaveResult result = save();
  document = std::move(memory.bytes);
  // A writer that failed part way may have left some bytes.
  if (result.status != SaveStatus::Written) document.clear();
  result.outputPath.clear();
  return result;
}

}  // namespace subconv
