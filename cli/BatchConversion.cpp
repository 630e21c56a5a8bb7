#include "cli/BatchConversion.h"

#include "converter/PlannedConversion.h"
#include "converter/SubtitleConverter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace subconv::cli {

FileOutcome convertFile(const PlannedFile& file, const ConversionSettings& settings) {
  FileOutcome outcome;
  outcome.path = file.inputPath;
  try {
    PlannedOutcome done = convertPlannedFile(file, settings);
    outcome.result = std::move(done.result);
    outcome.inputType = done.inputType;
    outcome.cues = done.cues;
  } catch (const std::exception& exception) {
    outcome.result = SaveResult{};
    outcome.internalError = exception.what();
  } catch (...) {
    outcome.result = SaveResult{};
    outcome.internalError = "unknown exception";
  }
  return outcome;
}

void convertFiles(const std::vector<std::string>& paths, const ConversionSettings& settings, unsigned threads,
                  const BatchCallbacks& callbacks, const std::vector<std::string>& subFolders) {
  if (paths.empty()) return;
  SubtitleConverter::load();  // before any worker exists

  const BatchPlan plan(paths, settings, subFolders);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<FileOutcome>> outcomes(paths.size());
  std::size_t done = 0;
  // Refused files are done at once; the others go to the workers.
  std::vector<std::size_t> jobs;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (plan.files()[i].refusal) {
      outcomes[i] = convertFile(plan.files()[i], settings);
      ++done;
    } else {
      jobs.push_back(i);
    }
  }
  std::atomic<std::size_t> nextJob{0};

  auto work = [&] {
    for (std::size_t job = nextJob++; job < jobs.size(); job = nextJob++) {
      const std::size_t index = jobs[job];
      FileOutcome outcome = convertFile(plan.files()[index], settings);
      {
        std::lock_guard lock(mutex);
        outcomes[index] = std::move(outcome);
        ++done;
      }
      changed.notify_one();
    }
  };

  std::vector<std::jthread> workers;
  const std::size_t wanted = std::min<std::size_t>(std::max(threads, 1u), jobs.size());
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // out of threads: the ones started will take every job
    }
  }
  if (workers.empty()) work();

  std::size_t reported = 0;
  std::size_t progressShown = 0;
  std::unique_lock lock(mutex);
  while (reported < paths.size()) {
    changed.wait(lock, [&] { return done != progressShown || outcomes[reported].has_value(); });
    std::vector<FileOutcome> ready;
    while (reported < paths.size() && outcomes[reported]) {
      ready.push_back(std::move(*outcomes[reported]));
      outcomes[reported].reset();
      ++reported;
    }
    const std::size_t doneNow = done;
    lock.unlock();
    for (const FileOutcome& outcome : ready) {
      if (callbacks.onOutcome) callbacks.onOutcome(outcome);
    }
    if (doneNow != progressShown && callbacks.onProgress) callbacks.onProgress(doneNow);
    progressShown = doneNow;
    lock.lock();
  }
}

}  // namespace subconv::cli
