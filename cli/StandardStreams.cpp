#include "cli/StandardStreams.h"

#include "converter/SubtitleConverter.h"
#include "converter/subrip/SubRipCueNumbers.h"
#include "kit/FileIO.h"

namespace subconv::cli {
namespace {

// Runs `makeJob`'s job and renders it; `unchangedBytes` gives what an
// unchanged input passes on; sync points naming cues are solved against it.
template <typename MakeJob, typename UnchangedBytes>
FileOutcome renderJob(std::string path, const ConversionSettings& settings, MakeJob makeJob,
                      UnchangedBytes unchangedBytes, std::string& document) {
  FileOutcome outcome;
  outcome.path = std::move(path);
  document.clear();
  try {
    SubtitleConverter job = makeJob();
    outcome.inputType = job.inputType();
    if (job.subtitles()) outcome.cues = job.subtitles()->size();
    std::optional<SaveResult> refusal;
    if (!settings.cueSyncPoints.empty() && job.subtitles()) refusal = setSyncPointsOf(job, settings.cueSyncPoints);
    outcome.result = refusal ? std::move(*refusal) : job.render(document);
    if (outcome.result.status == SaveStatus::Unchanged) {
      // A file left unchanged keeps its bytes; through a pipe that means
      // passing them on as they came.
      std::optional<std::string> bytes = unchangedBytes();
      if (bytes) {
        document = std::move(*bytes);
      } else {
        outcome.result.status = SaveStatus::Failed;
        outcome.result.reason = FailureReason::Unreadable;
      }
    }
  } catch (const std::exception& exception) {
    outcome.result = SaveResult{};
    outcome.internalError = exception.what();
  } catch (...) {
    outcome.result = SaveResult{};
    outcome.internalError = "unknown exception";
  }
  if (!outcome.result.ok() || !outcome.internalError.empty()) document.clear();
  return outcome;
}

}  // namespace

std::optional<std::string> readAllBytes(std::istream& in, std::uint64_t limit, bool& tooLarge) {
  tooLarge = false;
  std::string bytes;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + got > limit) {
      tooLarge = true;
      return std::nullopt;
    }
    bytes.append(chunk, got);
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

FileOutcome convertBytesToDocument(std::string_view bytes, SubtitleType from, const ConversionSettings& settings,
                                   std::string& document) {
  return renderJob(
      kStandardInputName, settings,
      [&] {
        SubtitleConverter job(bytes, from, settings.outputType, settings.inputEncoding, settings.outputEncoding,
                              settings.lineDelimiter, settings.timeMap);
        job.setSameFormatChanges(settings.outputEncodingChosen, settings.lineDelimiterChosen);
        job.setLanguage(settings.language);
        job.setKeepStyling(settings.keepStyling);
        return job;
      },
      [&] { return std::optional<std::string>(bytes); }, document);
}

FileOutcome convertFileToDocument(const std::string& path, const ConversionSettings& settings, std::string& document) {
  return renderJob(
      path, settings,
      [&] {
        SubtitleConverter job(path, settings.outputType, settings.inputEncoding, settings.outputEncoding,
                              settings.lineDelimiter, settings.timeMap);
        job.setSameFormatChanges(settings.outputEncodingChosen, settings.lineDelimiterChosen);
        job.setLanguage(settings.language);
        job.setKeepStyling(settings.keepStyling);
        return job;
      },
      [&] { return vq::readFileBytes(path); }, document);
}

}  // namespace subconv::cli
