// SPDX-License-Identifier: GPL-3.0-or-later
// The library's facade over SubtitleConverter: the engine's own vocabulary
// (SaveResult, encoding numbers) stays inside; callers see names and text.
#include "subconv/Conversion.h"

#include "converter/SaveResult.h"
#include "converter/SubtitleConverter.h"
#include "kit/Log.h"
#include "kit/TextEncoding.h"

#include <exception>
#include <optional>

namespace subconv {
inline namespace v0 {
namespace {

// The engine's settings of one call, or why `options` cannot be used.
struct JobSettings {
  SubtitleType input = SubtitleTypeNone;
  SubtitleType output = SubtitleTypeSubRip;
  StringEncoding inputEncoding = 0;
  StringEncoding outputEncoding = vq::kEncodingUTF8;
  LineDelimiterType lineEnds = LineDelimiterTypeUnix;
};

SubtitleType engineFormat(Format format) {
  switch (format) {
    case Format::SAMI:
      return SubtitleTypeSAMI;
    case Format::SubRip:
      return SubtitleTypeSubRip;
    case Format::Auto:
      break;
  }
  return SubtitleTypeNone;
}

Format publicFormat(SubtitleType type) {
  switch (type) {
    case SubtitleType::SAMI:
      return Format::SAMI;
    case SubtitleType::SubRip:
      return Format::SubRip;
    case SubtitleType::WebVTT:  // not among the library's formats: its callers never ask for it
    case SubtitleType::None:
      break;
  }
  return Format::Auto;
}

// "auto" and "same" are the 0 that means "detect" and "the input's".
std::optional<StringEncoding> encodingNamed(const std::string& name, std::string_view zeroName) {
  if (name.empty()) return StringEncoding{0};
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == zeroName) return StringEncoding{0};
  return vq::parseEncodingName(name);
}

ConversionReport refusal(Error error, std::string message) {
  ConversionReport report;
  report.error = error;
  report.message = std::move(message);
  return report;
}

std::optional<ConversionReport> settingsFor(const ConversionOptions& options, JobSettings& settings) {
  settings.input = engineFormat(options.input);
  settings.output = engineFormat(options.output);
  settings.lineEnds = options.lineEnds == LineEnds::Windows ? LineDelimiterTypeWindows : LineDelimiterTypeUnix;
  std::optional<StringEncoding> in = encodingNamed(options.inputEncoding, "auto");
  if (!in) return refusal(Error::InvalidOption, "unknown input encoding: " + options.inputEncoding);
  std::optional<StringEncoding> out = encodingNamed(options.outputEncoding, "same");
  if (!out) return refusal(Error::InvalidOption, "unknown output encoding: " + options.outputEncoding);
  settings.inputEncoding = *in;
  settings.outputEncoding = *out;
  return std::nullopt;
}

Error publicError(FailureReason reason) {
  switch (reason) {
    case FailureReason::None:
      return Error::None;
    case FailureReason::Unreadable:
      return Error::Unreadable;
    case FailureReason::Undecodable:
      return Error::Undecodable;
    case FailureReason::NoSubtitles:
      return Error::NoSubtitles;
    case FailureReason::CannotWrite:
      return Error::CannotWrite;
    case FailureReason::NotRepresentable:
      return Error::NotRepresentable;
    case FailureReason::TimeOutOfRange:
      return Error::TimeOutOfRange;
    case FailureReason::TooLarge:
      return Error::TooLarge;
    case FailureReason::NotRegularFile:
      return Error::NotRegularFile;
    case FailureReason::OutputNotRegularFile:
      return Error::OutputNotRegularFile;
    case FailureReason::OutputReadOnly:
      return Error::OutputReadOnly;
    case FailureReason::OutputOwnerNotKept:
      return Error::OutputOwnerNotKept;
    case FailureReason::Unlockable:
      return Error::Unlockable;
    case FailureReason::LanguageAbsent:
      return Error::LanguageAbsent;
    case FailureReason::SAMIUnderOutputName:
    case FailureReason::SubRipUnderOutputName:
    case FailureReason::WebVTTUnderOutputName:
      return Error::WouldReplaceInput;
    // A single call has no batch for these to arise in.
    case FailureReason::OutputIsAnInput:
    case FailureReason::SharedOutput:
    case FailureReason::DuplicateInput:
    case FailureReason::OutputExists:
    case FailureReason::OutputOfAnotherInput:
    // Nor does it split a file by language.
    case FailureReason::TooManyLanguages:
    // Cue numbers come only from a batch's sync points.
    case FailureReason::SyncCueAbsent:
    case FailureReason::SyncScaleUnusable:
      break;
  }
  return Error::Other;
}

Warning::Kind publicWarningKind(WarningKind kind) {
  switch (kind) {
    case WarningKind::UnreadableBlocks:
      return Warning::Kind::SkippedBlocks;
    case WarningKind::UnshiftedBlocks:
      return Warning::Kind::UnshiftedBlocks;
    case WarningKind::ReplacedBytes:
      return Warning::Kind::ReplacedBytes;
    case WarningKind::MistypedTimeLines:
      return Warning::Kind::MistypedTimeLines;
    case WarningKind::LateSyncPoints:
      return Warning::Kind::LateSyncPoints;
    case WarningKind::EmptyCuesShown:
      return Warning::Kind::EmptyCuesShown;
    case WarningKind::EmptyCuesLeftOut:
      return Warning::Kind::EmptyCuesLeftOut;
    case WarningKind::CuesBeforeZero:
      return Warning::Kind::CuesBeforeZero;
    case WarningKind::CuesStartedAtZero:
      return Warning::Kind::CuesStartedAtZero;
    case WarningKind::DeepStyling:
      return Warning::Kind::DeepStyling;
  }
  return Warning::Kind::SkippedBlocks;
}

// The report of a job that ran, from what it read and what its save did.
ConversionReport reportOf(const SubtitleConverter& job, const SaveResult& result) {
  ConversionReport report;
  switch (result.status) {
    case SaveStatus::Written:
      report.status = Status::Written;
      break;
    case SaveStatus::Unchanged:
      report.status = Status::Unchanged;
      break;
    case SaveStatus::Failed:
    case SaveStatus::Skipped:
      report.status = Status::Failed;
      report.error = publicError(result.reason);
      report.message = describeFailure(result.reason);
      if (report.error == Error::Other && report.message.empty()) report.message = "the conversion failed";
      if (!result.detail.empty()) report.message += ": " + result.detail;
      break;
  }
  if (result.inputEncoding != 0) report.encoding = vq::displayName(result.inputEncoding);
  report.input = publicFormat(job.inputType());
  if (job.subtitles()) report.cues = job.subtitles()->size();
  for (const ConversionWarning& warning : result.warnings) {
    Warning shown;
    shown.kind = publicWarningKind(warning.kind);
    shown.count = warning.count;
    shown.line = warning.first;
    shown.message = describeWarning(warning);
    report.warnings.push_back(std::move(shown));
  }
  return report;
}

// The engine logs a failed write to standard error for the programs; a
// library's caller has it in the report and keeps its standard error its own.
void quietEngineLog() {
  static const bool quiet = (vq::setLogSink([](const std::string&) {}), true);
  (void)quiet;
}

// The engine reports its faults as results; anything thrown (memory
// exhausted, an ICU fault) still must not cross the library's edge.
ConversionReport internalFailure(const char* what) {
  return refusal(Error::Other, std::string("internal error: ") + what);
}

}  // namespace

BytesConversion convertBytes(std::string_view input, const ConversionOptions& options) {
  quietEngineLog();
  BytesConversion conversion;
  JobSettings settings;
  if (std::optional<ConversionReport> refused = settingsFor(options, settings)) {
    conversion.report = std::move(*refused);
    return conversion;
  }
  try {
    SubtitleConverter job(input, settings.input, settings.output, settings.inputEncoding, settings.outputEncoding,
                          settings.lineEnds, options.offsetSeconds);
    job.setLanguage(options.language);
    job.setKeepStyling(options.keepStyling);
    SaveResult result = job.render(conversion.bytes);
    conversion.report = reportOf(job, result);
    // A document that needs no change is passed on as it came.
    if (result.status == SaveStatus::Unchanged) conversion.bytes.assign(input);
  } catch (const std::exception& exception) {
    conversion.report = internalFailure(exception.what());
  } catch (...) {
    conversion.report = internalFailure("unknown exception");
  }
  if (!conversion.report.ok()) conversion.bytes.clear();
  return conversion;
}

FileConversion convertFile(const std::string& inputPath, const ConversionOptions& options) {
  quietEngineLog();
  FileConversion conversion;
  JobSettings settings;
  if (std::optional<ConversionReport> refused = settingsFor(options, settings)) {
    conversion.report = std::move(*refused);
    return conversion;
  }
  try {
    SubtitleConverter job(inputPath, settings.output, settings.inputEncoding, settings.outputEncoding,
                          settings.lineEnds, options.offsetSeconds);
    job.setLanguage(options.language);
    job.setKeepStyling(options.keepStyling);
    SaveResult result = job.save();
    conversion.report = reportOf(job, result);
    conversion.outputPath = result.outputPath;
  } catch (const std::exception& exception) {
    conversion.report = internalFailure(exception.what());
  } catch (...) {
    conversion.report = internalFailure("unknown exception");
  }
  return conversion;
}

const char* libraryVersion() { return SUBCONV_VERSION; }

}  // namespace v0
}  // namespace subconv
