#include "converter/SubtitleConverter.h"

#include "converter/CueShift.h"
#include "converter/DocumentOutput.h"
#include "converter/InputDecoding.h"
#include "converter/PathNames.h"
#include "converter/SamiRetiming.h"
#include "converter/SubRipRetiming.h"
#include "kit/AsciiCase.h"
#include "kit/FileIO.h"
#include "kit/Log.h"
#include "kit/StringExtended.h"

#include <unicode/regex.h>

namespace subconv {
namespace {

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
                                     StringEncoding outputEncoding, LineDelimiterType lineDelimiterType, double sync,
                                     vq::PriorLook inputLook)
    : sync_(sync),
      inputEncoding_(inputEncoding),
      outputEncoding_(outputEncoding),
      lineDelimiterType_(lineDelimiterType),
      outputType_(outputType),
      inputPath_(path) {
  openWithFile(path, inputLook);
}

void SubtitleConverter::openWithFile(const std::string& path, vq::PriorLook look) {
  vq::ReadProblem problem = vq::ReadProblem::None;
  DecodedInput input = decodeFile(path, inputEncoding_, problem, look);
  std::optional<icu::UnicodeString> text;
  if (problem != vq::ReadProblem::None) {
    readFailure_ = readFailure(problem);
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
  joinLineEnds(*own, text && expected != SubtitleTypeNone && outputType_ == expected);
  readFile(path, *own, own);
  if (inputType_ != expected) forgetOriginalText();
}

void SubtitleConverter::joinLineEnds(icu::UnicodeString& text, bool keepOriginal) {
  if (keepOriginal) {
    // The re-timings read the joined text as they read the original (their
    // patterns take "\r\n" and "\n" alike as white space and line ends), so
    // it serves as the original when it is that (no "\r\n") or gives it
    // back with a "\r" before every "\n" (no other line feed). Only mixed
    // line ends keep a copy, which shares the buffer until the join.
    const LineEnds ends = countLineEnds(vq::view(text));
    if (ends.windows != 0 && ends.windows != ends.lineFeeds) {
      originalText_ = text;
    } else {
      originalIsDocument_ = true;
      originalWindowsLineEnds_ = ends.windows != 0;
    }
  }
  joinWindowsLineEnds(text);
}

void SubtitleConverter::forgetOriginalText() {
  originalText_.reset();
  originalIsDocument_ = false;
}

std::u16string_view SubtitleConverter::originalText() const {
  return originalText_ ? vq::view(*originalText_) : vq::view(*document_);
}

void SubtitleConverter::loadingWithFile(const std::string& path, const icu::UnicodeString& text) {
  readFile(path, text, nullptr);
}

void SubtitleConverter::readFile(const std::string& path, const icu::UnicodeString& text,
                                 const std::shared_ptr<icu::UnicodeString>& own) {
  inputPath_ = path;
  const SubtitleType format = formatOfExtension(path);
  bool accepted = false;
  if (format == SubtitleTypeSAMI) {
    inputType_ = SubtitleTypeSAMI;
    accepted = readSAMI(text, own);
  } else if (format == SubtitleTypeSubRip) {
    inputType_ = SubtitleTypeSubRip;
    accepted = readSubRip(text, own);
  } else {
    return;
  }
  if (!accepted && !readSAMI(text, own)) readSubRip(text, own);
}

std::shared_ptr<const icu::UnicodeString> SubtitleConverter::documentFor(
    const icu::UnicodeString& text, const std::shared_ptr<icu::UnicodeString>& own) const {
  if (own.get() == &text) return own;
  if (document_.get() == &text) return document_;
  // A copy of a UnicodeString shares its buffer: the document is not copied.
  return std::make_shared<const icu::UnicodeString>(text);
}

void SubtitleConverter::loadingWithSubtitle(const icu::UnicodeString& text) {
  if (!readSAMI(text, nullptr)) loadingWithSubRip(text);
}

void SubtitleConverter::noteLateSyncPoint(std::u16string_view document, std::u16string_view head,
                                          std::u16string_view piece) {
  size_t line = 0;
  const bool first = std::none_of(readWarnings_.begin(), readWarnings_.end(),
                                  [](const Warning& w) { return w.kind == WarningKind::LateSyncPoints; });
  // The comment-free head has lost the comments' lines: no line there.
  const std::u16string_view within = document;
  if (first && !within.empty() && !isPartOf(piece, head) && isPartOf(piece, within)) {
    line = 1;
    const std::u16string_view before = within.substr(0, static_cast<size_t>(piece.data() - within.data()));
    for (size_t i = 0; i < before.size(); ++i)
      if (before[i] == u'\n' || (before[i] == u'\r' && (i + 1 >= before.size() || before[i + 1] != u'\n'))) ++line;
  }
  addWarning(readWarnings_, WarningKind::LateSyncPoints, line);
}

SaveResult SubtitleConverter::save() {
  SaveResult result = saveWithType(outputType_);
  if (readFailure_ == FailureReason::None) result.inputEncoding = inputEncoding_;
  result.warnings = decodeWarnings_;
  for (Warning warning : readWarnings_) {
    // Blocks the reader could not read stay in a text re-timed in place, as
    // they were; a file left alone loses none.
    if (warning.kind == WarningKind::UnreadableBlocks && result.status == SaveStatus::Unchanged) continue;
    if (warning.kind == WarningKind::UnreadableBlocks && retimedInPlace_ && result.ok())
      warning.kind = WarningKind::UnshiftedBlocks;
    addWarning(result.warnings, warning.kind, warning.first, warning.count);
  }
  addWarnings(result.warnings, writeWarnings_);
  return result;
}

SubtitleType SubtitleConverter::outputFormat(SubtitleType type) const {
  if (type == SubtitleTypeSubRip || type == SubtitleTypeSAMI) return type;
  if (inputType_ == SubtitleTypeSubRip) return SubtitleTypeSAMI;
  if (inputType_ == SubtitleTypeSAMI) return SubtitleTypeSubRip;
  return SubtitleTypeNone;
}

SaveResult SubtitleConverter::saveWithType(SubtitleType type) {
  writeWarnings_.clear();
  retimedInPlace_ = false;
  SaveResult result;
  const SubtitleType format = outputFormat(type);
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
  if (format == inputType_ && sync_ == 0) {
    result.status = SaveStatus::Unchanged;
    return result;
  }
  if (lineDelimiterType_ == LineDelimiterType::Default) lineDelimiterType_ = LineDelimiterTypeWindows;
  retimedInPlace_ = format == inputType_ && (originalText_ || (originalIsDocument_ && document_));
  if (retimedInPlace_ && !decodeWarnings_.empty()) {
    // Written back, the invalid bytes would become U+FFFD for good.
    result.reason = FailureReason::Undecodable;
    result.detail = "re-timing it in place would replace its invalid bytes; convert it to the other format instead";
    return result;
  }
  if (retimedInPlace_) return format == SubtitleTypeSubRip ? saveRetimedSubRip() : saveRetimedSAMI();
  return format == SubtitleTypeSubRip ? saveSubRip() : saveSAMI();
}

SaveResult SubtitleConverter::saveRetimedSubRip() {
  // In place unless the batch named another path (an output folder).
  const std::string path = subRipOutputPath_.empty() ? inputPath_ : subRipOutputPath_;
  DocumentOutput output(inputEncoding_, false, restoresWindowsLineEnds(), fileToWrite(path), priorLookAt(path),
                        renderTarget_);
  writeInputMark(output);
  // Written as it is re-timed; a time out of range leaves the file alone.
  std::u16string pending;
  if (!retimeSubRipDocument(
          originalText(), sync_, [&](std::u16string_view part) { output.add(pending, part); }, &writeWarnings_)) {
    SaveResult result;
    result.reason = FailureReason::TimeOutOfRange;
    return result;
  }
  // Never replace a file with one whose every cue the offset moved away.
  const Warning* gone = nullptr;
  for (const Warning& warning : writeWarnings_)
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
  if (format == SubtitleTypeSAMI) {
    samiOutputPath_ = std::move(path);
    samiOutputLook_ = look;
  }
  if (format == SubtitleTypeSubRip) {
    subRipOutputPath_ = std::move(path);
    subRipOutputLook_ = look;
  }
}

vq::PriorLook SubtitleConverter::priorLookAt(const std::string& path) const {
  if (!path.empty() && path == samiOutputPath_) return samiOutputLook_;
  if (!path.empty() && path == subRipOutputPath_) return subRipOutputLook_;
  return vq::PriorLook::None;
}

std::string SubtitleConverter::outputPath(SubtitleType format) const {
  const std::string& told = format == SubtitleTypeSAMI ? samiOutputPath_ : subRipOutputPath_;
  if (!told.empty()) return told;
  return deletingPathExtension(inputPath_) + (format == SubtitleTypeSAMI ? ".smi" : ".srt");
}

SaveResult SubtitleConverter::saveRetimedSAMI() {
  // The output goes where the writer's would: the path the batch named,
  // else the input's name with ".smi".
  const std::string path = outputPath(SubtitleTypeSAMI);
  DocumentOutput output(inputEncoding_, false, restoresWindowsLineEnds(), fileToWrite(path), priorLookAt(path),
                        renderTarget_);
  writeInputMark(output);
  std::u16string pending;
  if (!retimeSAMIDocument(originalText(), sync_, [&](std::u16string_view part) { output.add(pending, part); })) {
    SaveResult result;
    result.reason = FailureReason::TimeOutOfRange;
    return result;
  }
  // A sync point moved below 0 is written at 0, where the next one there
  // replaces it: the cues read say what that did to them.
  size_t number = 0;
  size_t gone = 0;
  for (const Subtitle& cue : *subtitles_) {
    ++number;
    const CueShift shift = cueShift(cue.storedStart + sync_, cue.storedEnd + sync_);
    if (shift == CueShift::BeforeZero) ++gone;
    if (shift == CueShift::BeforeZero) addWarning(writeWarnings_, WarningKind::CuesBeforeZero, number);
    if (shift == CueShift::StartsAtZero) addWarning(writeWarnings_, WarningKind::CuesStartedAtZero, number);
  }
  if (gone == subtitles_->size()) {
    writeWarnings_.clear();
    SaveResult result;
    result.reason = FailureReason::NoSubtitles;
    return result;
  }
  output.take(pending);
  return finishOutput(output, path);
}

void SubtitleConverter::writeInputMark(DocumentOutput& output) const {
  // A re-timed file has a byte-order mark exactly when its input had one.
  if (!inputByteOrderMark_) return;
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

SaveResult SubtitleConverter::writeDocument(std::u16string_view document, const char* extension) {
  const SubtitleType format = std::string_view(extension) == ".smi" ? SubtitleTypeSAMI : SubtitleTypeSubRip;
  const std::string path = outputPath(format);
  DocumentOutput output(outputEncoding_, true, lineDelimiterType_ == LineDelimiterTypeWindows, fileToWrite(path),
                        priorLookAt(path), renderTarget_);
  output.write(document);
  return finishOutput(output, path);
}

SaveResult SubtitleConverter::finishOutput(DocumentOutput& output, const std::string& path) {
  SaveResult result;
  result.outputPath = path;
  vq::WriteOutcome outcome;
  if (!output.finishEncoding()) {
    result.reason = FailureReason::NotRepresentable;
    outcome.error = describeFailure(result.reason);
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
