#pragma once
// A conversion job: reads one subtitle file at construction, holds its cues
// and writes the converted file beside it on save().

#include "converter/SaveResult.h"
#include "converter/Subtitle.h"
#include "converter/SubtitleTypes.h"

#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace subconv {

class SubtitleConverter {
 public:
  // Reads and decodes `path` at once. inputEncoding 0 detects the encoding;
  // outputEncoding 0 means the input's. outputType other than 1 or 2 asks
  // for the format the input is not in.
  SubtitleConverter(std::string path, SubtitleType outputType, StringEncoding inputEncoding,
                    StringEncoding outputEncoding, LineDelimiterType lineDelimiterType, double sync);

  // Builds the shared pattern set; runs by itself before main, and is safe to
  // call again.
  static void load();

  // Writes the output of outputType(). Never replaces a file with an empty
  // or partial one.
  SaveResult save();
  SaveResult saveWithType(SubtitleType type);

  // Readers: true when the text was accepted (cues replaced, maybe none).
  bool loadingWithSAMI(const icu::UnicodeString& text);
  bool loadingWithSubRip(const icu::UnicodeString& text);
  void loadingWithFile(const std::string& path, const icu::UnicodeString& text);
  void loadingWithSubtitle(const icu::UnicodeString& text);

  // Writers; each returns the outcome of its write.
  SaveResult saveSAMI();
  SaveResult saveSubRip();

  double sync() const { return sync_; }
  void setSync(double sync) { sync_ = sync; }
  StringEncoding inputEncoding() const { return inputEncoding_; }
  void setInputEncoding(StringEncoding encoding) { inputEncoding_ = encoding; }
  StringEncoding outputEncoding() const { return outputEncoding_; }
  void setOutputEncoding(StringEncoding encoding) { outputEncoding_ = encoding; }
  LineDelimiterType lineDelimiterType() const { return lineDelimiterType_; }
  void setLineDelimiterType(LineDelimiterType type) { lineDelimiterType_ = type; }
  SubtitleType outputType() const { return outputType_; }
  void setOutputType(SubtitleType type) { outputType_ = type; }

  SubtitleType inputType() const { return inputType_; }
  const std::string& inputPath() const { return inputPath_; }
  // Absent until a reader accepts the text.
  const std::optional<std::vector<Subtitle>>& subtitles() const { return subtitles_; }

 private:
  void openWithFile(const std::string& path);
  SaveResult writeDocument(std::u16string_view document, const char* extension);

  double sync_;
  StringEncoding inputEncoding_;
  StringEncoding outputEncoding_;
  LineDelimiterType lineDelimiterType_;
  SubtitleType outputType_;

  std::optional<std::vector<Subtitle>> subtitles_;
  std::string inputPath_;
  SubtitleType inputType_ = SubtitleTypeNone;
  bool inputByteOrderMark_ = false;  // the input began with its encoding's byte-order mark
  FailureReason readFailure_ = FailureReason::None;
};

}  // namespace subconv
