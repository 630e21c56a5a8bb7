#include "converter/SubtitleConverter.h"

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

struct ByteOrderMark {
  std::string_view bytes;
  StringEncoding encoding;
};

// The first byte picks the one mark that is tried; "FF FE 00 00" wins over
// "FF FE".
std::optional<StringEncoding> byteOrderMark(std::string_view bytes) {
  static constexpr ByteOrderMark kMarks[] = {
      {std::string_view("\x00\x00\xFE\xFF", 4), vq::kEncodingUTF32BE},
      {"\xEF\xBB\xBF", vq::kEncodingUTF8},
      {"\xFE\xFF", vq::kEncodingUTF16BE},
      {std::string_view("\xFF\xFE\x00\x00", 4), vq::kEncodingUTF32LE},
      {"\xFF\xFE", vq::kEncodingUTF16LE},
  };
  if (bytes.empty()) return std::nullopt;
  for (const ByteOrderMark& mark : kMarks) {
    if (mark.bytes[0] != bytes[0]) continue;
    if (bytes.starts_with(mark.bytes)) return mark.encoding;
    if (mark.bytes[0] != '\xFF') return std::nullopt;  // only FF has a second candidate
  }
  return std::nullopt;
}

// "\r\n" becomes "\n", in place; a lone "\r" stays.
void joinWindowsLineEnds(icu::UnicodeString& text) {
  const int32_t first = text.indexOf(u'\r');
  if (first < 0) return;
  const int32_t length = text.length();
  char16_t* units = text.getBuffer(length);
  int32_t write = first;
  for (int32_t read = first; read < length; ++read) {
    if (units[read] == u'\r' && read + 1 < length && units[read + 1] == u'\n') continue;
    units[write++] = units[read];
  }
  text.releaseBuffer(write);
}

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
  } else if (inputEncoding_ != 0) {
    // A chosen encoding wins over any byte-order mark.
    text = vq::decodeBytes(*bytes, inputEncoding_);
  } else if (auto mark = byteOrderMark(*bytes)) {
    inputEncoding_ = *mark;
    text = vq::decodeBytes(*bytes, inputEncoding_);
  } else {
    // Korean files come in code page 949 or UTF-8. UTF-8 Korean is either
    // invalid as 949 or decodes there into more units, so the shorter valid
    // reading wins, and a tie goes to UTF-8. Plain ASCII reads the same in
    // both, so it needs one decoding; otherwise only the UTF-8 length is
    // needed to choose.
    if (vq::isASCII(*bytes)) {
      inputEncoding_ = vq::kEncodingUTF8;
      text = vq::decodeBytes(*bytes, vq::kEncodingUTF8);
    } else {
      auto korean = vq::decodeBytes(*bytes, vq::kEncodingDOSKorean);
      auto utf8Length = vq::decodedLength(*bytes, vq::kEncodingUTF8);
      if (korean && (!utf8Length || korean->length() < *utf8Length)) {
        inputEncoding_ = vq::kEncodingDOSKorean;
        text = std::move(korean);
      } else if (utf8Length) {
        korean.reset();
        inputEncoding_ = vq::kEncodingUTF8;
        text = vq::decodeBytes(*bytes, vq::kEncodingUTF8);
      } else {
        inputEncoding_ = vq::defaultCStringEncoding();
        text = vq::decodeBytes(*bytes, inputEncoding_);
      }
    }
  }
  if (bytes && !text) readFailure_ = FailureReason::Undecodable;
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

SaveResult SubtitleConverter::save() { return saveWithType(outputType_); }

SaveResult SubtitleConverter::saveWithType(SubtitleType type) {
  if (type == SubtitleTypeSubRip) return saveSubRip();
  if (type == SubtitleTypeSAMI) return saveSAMI();
  if (inputType_ == SubtitleTypeSubRip) return saveSAMI();
  if (inputType_ == SubtitleTypeSAMI) return saveSubRip();
  SaveResult result;
  result.reason = readFailure_ != FailureReason::None ? readFailure_ : FailureReason::NoSubtitles;
  return result;
}

void SubtitleConverter::setOutputPath(SubtitleType format, std::string path) {
  if (format == SubtitleTypeSAMI) samiOutputPath_ = std::move(path);
  if (format == SubtitleTypeSubRip) subRipOutputPath_ = std::move(path);
}

std::string SubtitleConverter::outputPath(SubtitleType format) const {
  const std::string& told = format == SubtitleTypeSAMI ? samiOutputPath_ : subRipOutputPath_;
  if (!told.empty()) return told;
  return deletingPathExtension(inputPath_) + (format == SubtitleTypeSAMI ? ".smi" : ".srt");
}

SaveResult SubtitleConverter::writeDocument(std::u16string_view document, const char* extension) {
  SaveResult result;
  result.outputPath = outputPath(std::strcmp(extension, ".smi") == 0 ? SubtitleTypeSAMI : SubtitleTypeSubRip);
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
