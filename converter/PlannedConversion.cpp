#include "converter/PlannedConversion.h"

#include "converter/SubtitleConverter.h"
#include "kit/FileLock.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace subconv {
namespace {

// The format the job's save() writes, as SubtitleConverter::saveWithType
// chooses it.
SubtitleType writtenFormat(SubtitleType outputType, SubtitleType inputType) {
  if (outputType == SubtitleTypeSAMI || outputType == SubtitleTypeSubRip) return outputType;
  if (inputType == SubtitleTypeSubRip) return SubtitleTypeSAMI;
  if (inputType == SubtitleTypeSAMI) return SubtitleTypeSubRip;
  return SubtitleTypeNone;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

PlannedOutcome convertPlannedFile(const PlannedFile& file, const BatchSettings& settings) {
  PlannedOutcome outcome;
  if (file.refusal) {
    outcome.result = *file.refusal;
    return outcome;
  }

  std::optional<vq::FileLock> lock;
  // A dry run replaces nothing, so it has no shift to lose to another run.
  if (file.lockInput && !settings.dryRun) {
    lock.emplace(file.inputPath);
    // A file that cannot be opened is the job's to report: it cannot read it.
    if (lock->state() == vq::FileLock::State::LockFailed) {
      outcome.result.reason = FailureReason::Unlockable;
      outcome.result.detail = lock->error();
      return outcome;
    }
  }

  auto seen = [](bool free) { return free ? vq::PriorLook::Free : vq::PriorLook::None; };
  SubtitleConverter job(file.inputPath, settings.outputType, settings.inputEncoding, settings.outputEncoding,
                        settings.lineDelimiter, settings.offset,
                        file.inputSeenRegular ? vq::PriorLook::RegularFile : vq::PriorLook::None);
  outcome.inputType = job.inputType();
  if (job.subtitles()) outcome.cues = job.subtitles()->size();
  if (!file.samiOutputPath.empty())
    job.setOutputPath(SubtitleTypeSAMI, file.samiOutputPath, seen(file.samiOutputSeenFree));
  if (!file.subRipOutputPath.empty())
    job.setOutputPath(SubtitleTypeSubRip, file.subRipOutputPath, seen(file.subRipOutputSeenFree));
  job.setLanguage(settings.language);
  job.setKeepStyling(settings.keepStyling);
  job.setRehearsal(settings.dryRun);
  if (settings.collectLanguages) outcome.languages = job.languages(false);

  // The plan judged existing outputs by the extension; content in the other
  // format picks the other path, which is checked now.
  const SubtitleType format = writtenFormat(settings.outputType, job.inputType());
  if (settings.noClobber && format != SubtitleTypeNone && format != file.expectedFormat &&
      exists(job.outputPath(format))) {
    outcome.result.status = SaveStatus::Skipped;
    outcome.result.reason = FailureReason::OutputExists;
    outcome.result.outputPath = job.outputPath(format);
    return outcome;
  }
  // An output folder's sub-folders (a tree walked with -r) appear as their
  // first output is written.
  if (!settings.outputFolder.empty() && format != SubtitleTypeNone && !settings.dryRun) {
    const std::filesystem::path folder = std::filesystem::path(job.outputPath(format)).parent_path();
    std::error_code error;
    if (!folder.empty()) std::filesystem::create_directories(folder, error);
    if (error) {
      outcome.result.reason = FailureReason::CannotWrite;
      outcome.result.outputPath = job.outputPath(format);
      outcome.result.detail = "cannot make the folder " + folder.string() + ": " + error.message();
      return outcome;
    }
  }
  if (!settings.splitLanguages) {
    outcome.result = job.save();
    return outcome;
  }
  // The files of the languages are named only now; an existing one keeps
  // the input from being converted at all, as its usual output would.
  if (settings.noClobber) {
    for (const SubtitleConverter::LanguageOutput& output : job.languageOutputs()) {
      if (!exists(output.path)) continue;
      outcome.result.status = SaveStatus::Skipped;
      outcome.result.reason = FailureReason::OutputExists;
      outcome.result.outputPath = output.path;
      return outcome;
    }
  }
  outcome.result = job.saveEachLanguage(file.laterOutputRefusal);
  return outcome;
}

}  // namespace subconv
