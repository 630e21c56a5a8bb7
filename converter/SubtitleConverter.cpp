#include "converter/SubtitleConverter.h"

#include "converter/InputDecoding.h"
#include "converter/PathNames.h"
#include "converter/PatternSet.h"
#include "kit/FileIO.h"
#include "kit/Log.h"
#include "kit/StringExtended.h"

#include <unicode/regex.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace subconv {
namespace {

// The shared patterns exist before main, ahead of any job or thread.
const bool kPatternsLoaded = (SubtitleConverter::load(), true);

std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

void SubtitleConverter::load() { (void)patterns(); }

SubtitleConverter::SubtitleConverter(std::string path, SubtitleType outputType, StringEncoding inputEncoding,
                                     StringEncoding outputEncoding, LineDelimiterType lineDelimiterType, double sync)
    : sync_(sync),
      inputEncoding_(inputEncoding),
      outputEncoding_(outputEncoding),
      lineDelimiterType_(lineDelimiterType),
      outputType_(outputType),
      inputPath_(path) {
  (void)kPatternsLoaded;
  openWithFile(path);
}

void SubtitleConverter::openWithFile(const std::string& path) {
  std::optional<std::string> bytes = vq::readFileBytes(path);
  std::optional<icu::UnicodeString> text;
  if (!bytes) {
    readFailure_ = FailureReason::Unreadable;
    if (inputEncoding_ == 0) inputEncoding_ = vq::kEncodingUTF8;
  } else {
    DecodedInput input = decodeInput(*bytes, inputEncoding_);
    inputEncoding_ = input.encoding;
    inputByteOrderMark_ = input.byteOrderMark;
    text = std::move(input.text);
    if (!text) readFailure_ = FailureReason::Undecodable;
  }
  if (outputEncoding_ == 0) outputEncoding_ = inputEncoding_;
  bytes.reset();  // large files: the bytes are done with before parsing starts

  icu::UnicodeString normalized = text ? std::move(*text) : icu::UnicodeString();
  joinWindowsLineEnds(normalized);
  loadingWithFile(path, normalized);
}

void SubtitleConverter::loadingWithFile(const std::string& path, const icu::UnicodeString& text) {
  inputPath_ = path;
  std::string extension = lowercase(pathExtension(path));
  bool accepted = false;
  if (extension == "smi" || extension == "sami") {
    inputType_ = SubtitleTypeSAMI;
    accepted = loadingWithSAMI(text);
  } else if (extension == "srt") {
    inputType_ = SubtitleTypeSubRip;
    accepted = loadingWithSubRip(text);
  } else {
    return;
  }
  if (!accepted) loadingWithSubtitle(text);
}

void SubtitleConverter::loadingWithSubtitle(const icu::UnicodeString& text) {
  if (!loadingWithSAMI(text)) loadingWithSubRip(text);
}

SaveResult SubtitleConverter::save() {
  SaveResult result = saveWithType(outputType_);
  if (readFailure_ == FailureReason::None) result.inputEncoding = inputEncoding_;
  return result;
}

SaveResult SubtitleConverter::saveWithType(SubtitleType type) {
  if (type == SubtitleTypeSubRip) return saveSubRip();
  if (type == SubtitleTypeSAMI) return saveSAMI();
  if (inputType_ == SubtitleTypeSubRip) return saveSAMI();
  if (inputType_ == SubtitleTypeSAMI) return saveSubRip();
  SaveResult result;
  result.reason = readFailure_ != FailureReason::None ? readFailure_ : FailureReason::NoSubtitles;
  return result;
}

SaveResult SubtitleConverter::writeDocument(std::u16string_view document, const char* extension) {
  SaveResult result;
  result.outputPath = deletingPathExtension(inputPath_) + extension;
  std::u16string windows;
  if (lineDelimiterType_ == LineDelimiterTypeWindows) {
    windows.reserve(document.size() + document.size() / 16);
    for (char16_t c : document) {
      if (c == u'\n') windows.push_back(u'\r');
      windows.push_back(c);
    }
    document = windows;
  }
  // A read-only alias: the document is not copied again.
  const icu::UnicodeString text(false, document.data(), static_cast<int32_t>(document.size()));
  std::optional<std::string> bytes = vq::encodeText(text, outputEncoding_);
  vq::WriteOutcome outcome;
  if (!bytes) {
    result.reason = FailureReason::NotRepresentable;
    outcome.error = describeFailure(result.reason);
  } else {
    outcome = vq::writeFileAtomically(result.outputPath, *bytes);
    if (outcome.ok) {
      result.status = SaveStatus::Written;
      return result;
    }
    result.reason = FailureReason::CannotWrite;
    result.detail = outcome.error;
  }
  // The error, then its details.
  vq::logLine("The file \"" + result.outputPath + "\" couldn't be saved. {path = \"" + result.outputPath +
              "\"; reason = \"" + outcome.error + "\"}");
  return result;
}

}  // namespace subconv
