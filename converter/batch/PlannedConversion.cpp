#include "converter/batch/PlannedConversion.h"

#include "converter/SubtitleConverter.h"
#include "converter/subrip/SubRipCueNumbers.h"
#include "kit/FileLock.h"
#include "kit/FolderMaking.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace subconv {
namespace {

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
                        settings.lineDelimiter, settings.timeMap,
                        file.inputSeenRegular ? vq::PriorLook::RegularFile : vq::PriorLook::None);
  outcome.inputType = job.inputType();
  if (job.subtitles()) outcome.cues = job.subtitles()->size();
  if (!settings.cueSyncPoints.empty() && job.subtitles()) {
    if (std::optional<SaveResult> refusal = setSyncPointsOf(job, settings.cueSyncPoints)) {
      outcome.result = std::move(*refusal);
      return outcome;
    }
    outcome.timeMap = job.timeMap();
  }
  if (!file.samiOutputPath.empty())
    job.setOutputPath(SubtitleTypeSAMI, file.samiOutputPath, seen(file.samiOutputSeenFree));
  if (!file.subRipOutputPath.empty())
    job.setOutputPath(SubtitleTypeSubRip, file.subRipOutputPath, seen(file.subRipOutputSeenFree));
  if (!file.webVttOutputPath.empty())
    job.setOutputPath(SubtitleTypeWebVTT, file.webVttOutputPath, seen(file.webVttOutputSeenFree));
  job.setSameFormatChanges(settings.outputEncodingChosen, settings.lineDelimiterChosen);
  job.setLanguage(settings.language);
  job.setKeepStyling(settings.keepStyling);
  job.setRehearsal(settings.dryRun);
  if (settings.collectLanguages) outcome.languages = job.languages(false);

  auto done = [&](SaveResult result) {
    outcome.result = std::move(result);
    return outcome;
  };
  SaveResult intended = job.intendedSave();
  const SubtitleType format = job.savedFormat();
  if (intended.status == SaveStatus::Written && format != job.inputType() && BatchPlan::outputIsInput(file, format)) {
    // The same file through an output folder: still the input itself.
    intended.status = SaveStatus::Failed;
    intended.reason = underOutputName(job.inputType());
    intended.outputPath.clear();
  }
  if (intended.status != SaveStatus::Written) return done(std::move(intended));
  const std::string path = job.savedPath();

  // The plan judged outputs by the names; content in the other format picks
  // another path, which is checked now, as is an input this one replaces.
  const bool planned = path == BatchPlan::outputPath(file, format) || path == file.inputPath;
  if ((!planned || file.replacesAnInput) && file.laterOutputRefusal && path != file.inputPath) {
    if (std::optional<SaveResult> refusal = file.laterOutputRefusal(path)) return done(std::move(*refusal));
  }
  // The plan skipped an existing output of the expected format; any other
  // (the input itself, when its content keeps it in place) is looked at now.
  const bool judged = format == file.expectedFormat && path == BatchPlan::outputPath(file, format);
  if (settings.noClobber && !judged && exists(path)) {
    SaveResult skipped;
    skipped.status = SaveStatus::Skipped;
    skipped.reason = FailureReason::OutputExists;
    skipped.outputPath = path;
    return done(std::move(skipped));
  }
  const bool split = settings.splitLanguages && (format == SubtitleTypeSubRip || format == SubtitleTypeWebVTT) &&
                     job.inputType() == SubtitleTypeSAMI;
  // The files of the languages are named only now; an existing one keeps
  // the input from being converted at all, as its usual output would.
  if (split && settings.noClobber) {
    for (const SubtitleConverter::LanguageOutput& output : job.languageOutputs()) {
      if (!exists(output.path)) continue;
      SaveResult skipped;
      skipped.status = SaveStatus::Skipped;
      skipped.reason = FailureReason::OutputExists;
      skipped.outputPath = output.path;
      return done(std::move(skipped));
    }
  }
  // An output folder's sub-folders (a tree walked with -r) appear as their
  // first output is written: the output folder as the user named it, each
  // sub-folder made and entered without following a link planted there.
  if (!settings.outputFolder.empty() && !settings.dryRun) {
    const std::string& base = settings.outputFolder;
    const std::string prefix = base.back() == '/' ? base : base + '/';
    const std::string below = path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : std::string();
    const std::string::size_type slash = below.rfind('/');
    std::error_code error;
    std::filesystem::create_directories(base, error);
    const vq::FolderMaking made =
        error ? vq::FolderMaking{false, base, error.message()}
              : vq::makeFoldersInside(
                    base, slash == std::string::npos ? std::string_view() : std::string_view(below).substr(0, slash));
    if (!made.ok) {
      SaveResult result;
      result.reason = FailureReason::CannotWrite;
      result.outputPath = path;
      result.detail = "cannot make the folder " + made.folder + ": " + made.error;
      return done(std::move(result));
    }
  }
  outcome.result = split ? job.saveEachLanguage(file.laterOutputRefusal) : job.save();
  return outcome;
}

}  // namespace subconv
