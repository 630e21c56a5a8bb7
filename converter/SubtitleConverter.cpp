#include "converter/SubtitleConverter.h"

#include "converter/CueShift.h"
#include "converter/DocumentOutput.h"
#include "converter/InputDecoding.h"
#include "converter/PathNames.h"
#include "converter/SubtitleFormat.h"
#include "converter/SubtitleFormats.h"
#include "kit/AsciiCase.h"
#include "kit/FileIO.h"
#include "kit/Log.h"
#include "kit/StringExtended.h"

#include <unicode/regex.h>

#include <cstring>

namespace subconv {
namespace {

// Called only for a real problem: None would fall to the default and be reported as Unreadable.
FailureReason readFailure(vq::ReadProblem problem) {
  switch (problem) {
    case vq::ReadProblem::TooLarge:
      return FailureReason::TooLarge;
    case vq::ReadProblem::NotRegularFile:
      return FailureReason::NotRegularFile;
    default:
      return FailureReason::Unreadable;
  }
}

// A problem without a case of its own becomes CannotWrite, the one reason for which finishOutput()
// also passes on the system's error text.
FailureReason writeFailure(vq::WriteProblem problem) {
  switch (problem) {
    case vq::WriteProblem::NotRegularFile:
      return FailureReason::OutputNotRegularFile;
    case vq::WriteProblem::ReadOnly:
      return FailureReason::OutputReadOnly;
    case vq::WriteProblem::OwnerNotKept:
      return FailureReason::OutputOwnerNotKept;
    default:
      return FailureReason::CannotWrite;
  }
}

}  // namespace

SubtitleConverter::SubtitleConverter(std::string path, SubtitleType outputType, StringEncoding inputEncoding,
                                     StringEncoding outputEncoding, LineDelimiterType lineDelimiterType,
                                     TimeMap timeMap, vq::PriorLook inputLook)
    : timeMap_(timeMap),
      inputEncoding_(inputEncoding),
      outputEncoding_(outputEncoding),
      lineDelimiterType_(lineDelimiterType),
      outputType_(outputType),
      inputPath_(path) {
  openWithFile(path, inputLook);
}

void SubtitleConverter::openWithFile(const std::string& path, vq::PriorLook look) {
  vq::ReadProblem problem = vq::ReadProblem::None;
  int systemError = 0;
  DecodedInput input = decodeFile(path, inputEncoding_, problem, look, &systemError);
  std::optional<icu::UnicodeString> text;
  if (problem != vq::ReadProblem::None) {
    readFailure_ = readFailure(problem);
    if (systemError != 0) readDetail_ = std::strerror(systemError);
    if (inputEncoding_ == 0) inputEncoding_ = vq::kEncodingUTF8;
  } else {
    const bool detected = inputEncoding_ == 0;
    inputEncoding_ = input.encoding;
    inputByteOrderMark_ = input.byteOrderMark;
    addWarning(decodeWarnings_, WarningKind::ReplacedBytes, input.firstReplacedLine, input.replaced);
    text = std::move(input.text);
    if (!text) readFailure_ = FailureReason::Undecodable;
    if (!text && detected)
      readDetail_ =
          "no encoding tried reads it: not code page 949, UTF-8, the detector's guess or the locale's; "
          "choose its encoding";
  }
  if (outputEncoding_ == 0) outputEncoding_ = inputEncoding_;

  auto own = std::make_shared<icu::UnicodeString>(text ? std::move(*text) : icu::UnicodeString());
  const SubtitleType expected = formatOfExtension(path);
  // With a fixed output type the content may turn out to be in it, whatever
  // the name says: the original is kept until a reader has spoken.
  const bool fixedOutput = subtitleFormat(outputType_) != nullptr;
  joinLineEnds(*own, text && expected != SubtitleTypeNone && fixedOutput);
  readFile(path, *own, own);
  if (inputType_ != outputType_) forgetOriginalText();
}

void SubtitleConverter::joinLineEnds(icu::UnicodeString& text, bool keepOriginal) {
  if (keepOriginal) {
    // The re-timings read the joined text as they read the original (their
    // patterns take "\r\n" and "\n" alike as white space and line ends), so
    // it serves as the original when it is that (no "\r\n") or gives it
    // back with a "\r" before every "\n" (no other line feed). Only mixed
    // line ends keep a copy, which shares the buffer until the join.
    const LineEndKinds ends = lineEndsOf(vq::view(text));
    originalLineEnds_ = ends;
    if (ends.windows && ends.unix) {
      originalText_ = text;
    } else {
      originalIsDocument_ = true;
      originalWindowsLineEnds_ = ends.windows;
    }
  }
  joinWindowsLineEnds(text);
}

void SubtitleConverter::forgetOriginalText() {
  originalText_.reset();
  originalIsDocument_ = false;
}

std::u16string_view SubtitleConverter::originalText() const {
  // Without a copy document_ must be set; saveWithType() checks that before it picks a re-timing.
  return originalText_ ? vq::view(*originalText_) : vq::view(*document_);
}

void SubtitleConverter::loadingWithFile(const std::string& path, const icu::UnicodeString& text) {
  // The text is the caller's, so no owned buffer is passed for a reader to write in.
  readFile(path, text, nullptr);
}

void SubtitleConverter::readFile(const std::string& path, const icu::UnicodeString& text,
                                 const std::shared_ptr<icu::UnicodeString>& own) {
  inputPath_ = path;
  const SubtitleFormat* format = subtitleFormat(formatOfExtension(path));
  if (!format) return;
  // The reader the name picks may write in a kept original that its own
  // output will not need: that text is then converted, not written back.
  const bool kept = originalIsDocument_;
  if (format->type() != outputType_) originalIsDocument_ = false;
  inputType_ = format->type();
  const bool accepted = readWith(*format, text, own);
  originalIsDocument_ = kept;
  if (!accepted) readWithOthers(format, text, own);
}

bool SubtitleConverter::readWith(const SubtitleFormat& format, const icu::UnicodeString& text,
                                 const std::shared_ptr<icu::UnicodeString>& own) {
  // Only the text the job decoded itself is written where it lies, and not
  // while it is kept as the original.
  icu::UnicodeString* writable = own.get() == &text && !originalIsDocument_ ? own.get() : nullptr;
  std::optional<ReadDocument> read = format.read(text, writable);
  if (!read) return false;
  inputType_ = format.type();
  subtitles_ = std::move(read->cues);
  styledSteps_ = std::move(read->styledSteps);
  samiClasses_ = std::move(read->classes);
  readWarnings_ = std::move(read->warnings);
  document_ = documentFor(text, own);
  return true;
}

void SubtitleConverter::readWithOthers(const SubtitleFormat* tried, const icu::UnicodeString& text,
                                       const std::shared_ptr<icu::UnicodeString>& own) {
  for (const SubtitleFormat* format : subtitleFormats())
    if (format != tried && readWith(*format, text, own)) return;
}

bool SubtitleConverter::loadingWithSAMI(const icu::UnicodeString& text) {
  return readWith(*subtitleFormat(SubtitleTypeSAMI), text, nullptr);
}

bool SubtitleConverter::loadingWithSubRip(const icu::UnicodeString& text) {
  return readWith(*subtitleFormat(SubtitleTypeSubRip), text, nullptr);
}

std::shared_ptr<const icu::UnicodeString> SubtitleConverter::documentFor(
    const icu::UnicodeString& text, const std::shared_ptr<icu::UnicodeString>& own) const {
  // Compared by address, not by content: the cues' views need this very object, and an equal
  // string elsewhere would not do.
  if (own.get() == &text) return own;
  if (document_.get() == &text) return document_;
  // A copy of a UnicodeString shares its buffer: the document is not copied.
  return std::make_shared<const icu::UnicodeString>(text);
}

void SubtitleConverter::loadingWithSubtitle(const icu::UnicodeString& text) { readWithOthers(nullptr, text, nullptr); }

SaveResult SubtitleConverter::save() {
  SaveResult result = saveWithType(outputType_);
  if (readFailure_ == FailureReason::None) result.inputEncoding = inputEncoding_;
  result.warnings = readingWarnings(result.status, retimedInPlace_ && result.ok());
  addWarnings(result.warnings, writeWarnings_);
  return result;
}

std::vector<ConversionWarning> SubtitleConverter::readingWarnings(SaveStatus status, bool inOwnFormat) const {
  std::vector<ConversionWarning> warnings = decodeWarnings_;
  for (ConversionWarning warning : readWarnings_) {
    // Blocks the reader could not read stay in a text re-timed in place, as
    // they were; a file left alone loses none.
    if (warning.kind == WarningKind::UnreadableBlocks && status == SaveStatus::Unchanged) continue;
    if (warning.kind == WarningKind::UnreadableBlocks && inOwnFormat) warning.kind = WarningKind::UnshiftedBlocks;
    addWarning(warnings, warning.kind, warning.first, warning.count);
  }
  return warnings;
}

SubtitleType SubtitleConverter::outputFormat(SubtitleType type) const { return outputFormatFor(type, inputType_); }

SaveResult SubtitleConverter::intendedSave() const {
  SaveResult result = intendedOutcome();
  if (readFailure_ == FailureReason::None) result.inputEncoding = inputEncoding_;
  result.warnings = readingWarnings(result.status, false);
  return result;
}

SaveResult SubtitleConverter::intendedOutcome() const {
  SaveResult result;
  const SubtitleType format = outputFormat(outputType_);
  if (readFailure_ != FailureReason::None) {
    result.reason = readFailure_;
    result.detail = readDetail_;
    return result;
  }
  // Never replace a file with a document that holds no cue.
  if (format == SubtitleTypeNone || !subtitles_ || subtitles_->empty()) {
    result.reason = FailureReason::NoSubtitles;
    return result;
  }
  if (format == inputType_) {
    if (timeMap_.isIdentity() && !changesBesidesTimes()) {
      result.status = SaveStatus::Unchanged;
      return result;
    }
  } else if (!inputPath_.empty() && !renderTarget_ && savedPath() == inputPath_) {
    // The name promised the output's format, the content is the other one:
    // converting it beside itself would put the one over the other.
    result.reason = underOutputName(inputType_);
    return result;
  }
  result.status = SaveStatus::Written;
  result.outputPath = fileToWrite(savedPath());
  return result;
}

std::string SubtitleConverter::savedPath() const {
  const SubtitleType format = outputFormat(outputType_);
  if (format == SubtitleTypeNone) return {};
  if (format == inputType_ && (originalText_ || (originalIsDocument_ && document_))) return sameFormatPath(format);
  return outputPath(format);
}

SaveResult SubtitleConverter::saveWithType(SubtitleType type) {
  writeWarnings_.clear();
  retimedInPlace_ = false;
  const SubtitleType kept = outputType_;
  outputType_ = type;
  SaveResult intended = intendedOutcome();
  outputType_ = kept;
  if (intended.status != SaveStatus::Written) return intended;
  // A rehearsal renders into bytes it drops; reset on every way out. It is
  // put in place only now, so that the decision above is the file run's.
  MemoryTarget dropped{{}, false};
  struct Rehearsal {
    MemoryTarget*& slot;
    bool on;
    ~Rehearsal() {
      if (on) slot = nullptr;
    }
  } rehearsal{renderTarget_, rehearsing_ && !renderTarget_};
  if (rehearsal.on) renderTarget_ = &dropped;
  const SubtitleType format = outputFormat(type);
  if (lineDelimiterType_ == LineDelimiterType::Default) lineDelimiterType_ = LineDelimiterTypeWindows;
  retimedInPlace_ = format == inputType_ && (originalText_ || (originalIsDocument_ && document_));
  if (retimedInPlace_ && !decodeWarnings_.empty()) {
    // Written back, the invalid bytes would become U+FFFD for good.
    SaveResult result;
    result.reason = FailureReason::Undecodable;
    result.detail =
        "rewriting it in its own format would replace its invalid bytes; convert it to the other format "
        "instead";
    return result;
  }
  if (retimedInPlace_) return saveInOwnFormat(*subtitleFormat(format));
  // Only a SubRip or WebVTT output takes one language of a SAMI input.
  if (format == SubtitleTypeSubRip || format == SubtitleTypeWebVTT) return saveSubRip(format);
  return writeCues(*subtitleFormat(format), *subtitles_);
}

bool SubtitleConverter::changesBesidesTimes() const {
  if (!originalText_ && !(originalIsDocument_ && document_)) return false;
  if (sameFormatEncoding() != inputEncoding_) return true;
  if (!sameFormatLineEnds_) return false;
  return sameFormatWindowsLineEnds() ? originalLineEnds_.unix : originalLineEnds_.windows;
}

StringEncoding SubtitleConverter::sameFormatEncoding() const {
  return sameFormatEncoding_ && outputEncoding_ != 0 ? outputEncoding_ : inputEncoding_;
}

bool SubtitleConverter::sameFormatWindowsLineEnds() const {
  if (!sameFormatLineEnds_) return restoresWindowsLineEnds();
  return lineDelimiterType_ == LineDelimiterTypeWindows || lineDelimiterType_ == LineDelimiterType::Default;
}

std::string SubtitleConverter::sameFormatPath(SubtitleType format) const {
  const SubtitleType byName = formatOfExtension(inputPath_);
  if (byName == SubtitleTypeNone || byName == format) {
    // In place unless the batch named another path (an output folder); a
    // SAMI file goes where the writer's output would.
    if (format == SubtitleTypeSAMI) return outputPath(SubtitleTypeSAMI);
    const std::string& told = toldPath(format);
    return told.empty() ? inputPath_ : told;
  }
  // A document under the other format's name stays under its own name.
  const std::string& told = toldPath(byName);
  return told.empty() ? inputPath_ : told;
}

SaveResult SubtitleConverter::saveInOwnFormat(const SubtitleFormat& format) {
  const std::string path = sameFormatPath(format.type());
  const StringEncoding encoding = sameFormatEncoding();
  const bool keepsMark = encoding == inputEncoding_;
  std::u16string_view text = originalText();
  // Line ends made anew start from the joined text: a kept copy of mixed
  // ends is joined first.
  std::optional<icu::UnicodeString> joined;
  if (sameFormatLineEnds_ && originalText_) {
    joined = *originalText_;
    joinWindowsLineEnds(*joined);
    text = vq::view(*joined);
  }
  const bool windows = sameFormatLineEnds_ ? sameFormatWindowsLineEnds() : restoresWindowsLineEnds();
  DocumentOutput output(encoding, !keepsMark, windows, fileToWrite(path), priorLookAt(path), renderTarget_);
  if (keepsMark) writeInputMark(output);
  if (timeMap_.isIdentity()) {
    // Only the encoding or the line ends change: every character stays.
    output.write(text);
    return finishOutput(output, path);
  }
  std::u16string pending;
  auto put = [&](std::u16string_view part) { output.add(pending, part); };
  // Written as it is re-timed; a time out of range leaves the file alone.
  if (!format.retime(text, timeMap_, *subtitles_, put, writeWarnings_)) {
    SaveResult result;
    result.reason = FailureReason::TimeOutOfRange;
    return result;
  }
  // Never replace a file with one whose every cue the offset moved away.
  const ConversionWarning* gone = nullptr;
  for (const ConversionWarning& warning : writeWarnings_)
    if (warning.kind == WarningKind::CuesBeforeZero) gone = &warning;
  if (gone && gone->count >= subtitles_->size()) {
    writeWarnings_.clear();
    SaveResult result;
    result.reason = FailureReason::NoSubtitles;
    return result;
  }
  output.take(pending);
  return finishOutput(output, path);
}

void SubtitleConverter::setOutputPath(SubtitleType format, std::string path, vq::PriorLook look) {
  if (subtitleFormat(format)) outputTargets_[format] = {std::move(path), look};
}

vq::PriorLook SubtitleConverter::priorLookAt(const std::string& path) const {
  if (path.empty()) return vq::PriorLook::None;
  for (const auto& [format, target] : outputTargets_)
    if (target.path == path) return target.look;
  return vq::PriorLook::None;
}

std::string SubtitleConverter::outputPath(SubtitleType format) const {
  const std::string& told = toldPath(format);
  if (!told.empty()) return told;
  return deletingPathExtension(inputPath_) + outputExtension(format);
}

const std::string& SubtitleConverter::toldPath(SubtitleType format) const {
  static const std::string kNone;
  const auto target = outputTargets_.find(format);
  return target == outputTargets_.end() ? kNone : target->second.path;
}

void SubtitleConverter::writeInputMark(DocumentOutput& output) const {
  // A re-timed file has a byte-order mark exactly when its input had one.
  if (!inputByteOrderMark_) return;
  // The mark is U+FEFF in the input's encoding, EF BB BF in UTF-8, and has to go out before any
  // text.
  std::optional<std::string> mark = vq::encodeText(icu::UnicodeString(static_cast<UChar>(0xFEFF)), inputEncoding_);
  if (mark) {
    output.writeBytes(*mark);
  } else {
    output.refuse();
  }
}

std::string SubtitleConverter::fileToWrite(const std::string& path) const {
  // A document read from memory has no file to write beside.
  return inputPath_.empty() ? std::string() : path;
}

SaveResult SubtitleConverter::writeDocument(std::u16string_view document, SubtitleType format) {
  const std::string path = outputPath(format);
  DocumentOutput output(outputEncoding_, true, lineDelimiterType_ == LineDelimiterTypeWindows, fileToWrite(path),
                        priorLookAt(path), renderTarget_);
  output.write(document);
  return finishOutput(output, path);
}

SaveResult SubtitleConverter::writeCues(const SubtitleFormat& format, const std::vector<Subtitle>& cues) {
  const std::string path = outputPath(format.type());
  const StringEncoding encoding = format.requiredEncoding() != 0 ? format.requiredEncoding() : outputEncoding_;
  std::optional<DocumentOutput> output;
  const OpenOutput open = [&]() -> DocumentOutput& {
    if (!output)
      output.emplace(encoding, true, lineDelimiterType_ == LineDelimiterTypeWindows, fileToWrite(path),
                     priorLookAt(path), renderTarget_);
    return *output;
  };
  WriteSettings settings{timeMap_, keepStyling_, inputEncoding_};
  // A SAMI input's languages written together, for a format that tells them.
  if (inputType_ == SubtitleTypeSAMI && !chosenClasses_ && language_.empty()) settings.languageClasses = &samiClasses_;
  const FailureReason failure = format.write(cues, settings, open, writeWarnings_);
  if (failure != FailureReason::None) {
    SaveResult result;
    result.reason = failure;
    return result;
  }
  return finishOutput(open(), path);
}

SaveResult SubtitleConverter::finishOutput(DocumentOutput& output, const std::string& path) {
  SaveResult result;
  result.outputPath = path;
  vq::WriteOutcome outcome;
  if (!output.finishEncoding()) {
    result.reason = FailureReason::NotRepresentable;
    result.detail = output.unencodableText();
    outcome.error = result.detail.empty() ? describeFailure(result.reason) : result.detail;
  } else if (renderTarget_ && !renderTarget_->keep && !fileToWrite(path).empty()) {
    // A rehearsal fails where the writer would before its first byte.
    if (std::optional<vq::WriteOutcome> refused = vq::AtomicFileWriter::refusal(path)) {
      outcome = std::move(*refused);
      result.reason = writeFailure(outcome.problem);
      if (result.reason == FailureReason::CannotWrite) result.detail = outcome.error;
    } else {
      result.status = SaveStatus::Written;
      return result;
    }
  } else if (renderTarget_) {
    result.status = SaveStatus::Written;
    return result;
  } else if (!output.hasFile()) {
    result.outputPath.clear();
    result.reason = FailureReason::CannotWrite;
    result.detail = outcome.error = "the document was read from memory and has no file; render() it instead";
  } else {
    outcome = output.commit();
    if (outcome.ok) {
      result.status = SaveStatus::Written;
      return result;
    }
    result.reason = writeFailure(outcome.problem);
    // A refusal's reason says it all; the system's words help otherwise.
    if (result.reason == FailureReason::CannotWrite) result.detail = outcome.error;
  }
  // The error, then its details.
  vq::logLine("The file \"" + result.outputPath + "\" couldn't be saved. {path = \"" + result.outputPath +
              "\"; reason = \"" + outcome.error + "\"}");
  return result;
}

}  // namespace subconv
