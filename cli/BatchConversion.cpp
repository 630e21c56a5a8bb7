#include "cli/BatchConversion.h"

#include "converter/SubtitleConverter.h"
#include "converter/batch/PlannedConversion.h"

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

unsigned threadsFor(const BatchPlan& plan) {
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  // Small files cost system calls more than conversion, and beyond four
  // threads creating and renaming files in one folder only adds the
  // kernel's lock spinning; larger inputs keep every hardware thread busy.
  constexpr std::uint64_t kBytesPerThread = 256 << 10;
  const std::uint64_t wanted = std::max<std::uint64_t>(4, plan.inputBytes() / kBytesPerThread);
  return static_cast<unsigned>(std::min<std::uint64_t>(hardware, wanted));
}

void convertFiles(const std::vector<std::string>& paths, const ConversionSettings& settings, unsigned threads,
                  const BatchCallbacks& callbacks, const std::vector<std::string>& subFolders,
                  const std::vector<std::optional<InputLook>>& looks, std::uint64_t inputBytesInFlight) {
  if (paths.empty()) return;
  const BatchPlan plan(paths, settings, subFolders, looks);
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
  std::size_t reported = 0;
  std::size_t progressShown = 0;
  // Hands on the outcomes that are next in order, then the progress.
  auto report = [&](std::vector<FileOutcome> ready, std::size_t doneNow) {
    for (const FileOutcome& outcome : ready) {
      if (callbacks.onOutcome) callbacks.onOutcome(outcome);
    }
    if (doneNow != progressShown && callbacks.onProgress) callbacks.onProgress(doneNow);
    progressShown = doneNow;
  };
  auto takeReady = [&] {
    std::vector<FileOutcome> ready;
    while (reported < paths.size() && outcomes[reported]) {
      ready.push_back(std::move(*outcomes[reported]));
      outcomes[reported].reset();
      ++reported;
    }
    return ready;
  };

  if (threads == 0) threads = threadsFor(plan);
  const std::size_t wanted = std::min<std::size_t>(std::max(threads, 1u), jobs.size());
  if (wanted <= 1) {
    // A single worker would only hand each file back to this thread; here
    // there is no thread to start and no wake-up per file.
    report(takeReady(), done);
    for (std::size_t index : jobs) {
      outcomes[index] = convertFile(plan.files()[index], settings);
      ++done;
      report(takeReady(), done);
    }
    return;
  }

  // A job holds a few times its input while it works, so large inputs wait
  // for room rather than all being read at once; a job alone always runs.
  std::uint64_t bytesInFlight = 0;
  std::condition_variable roomMade;
  std::atomic<std::size_t> nextJob{0};
  auto work = [&] {
    for (std::size_t job = nextJob++; job < jobs.size(); job = nextJob++) {
      const std::size_t index = jobs[job];
      const std::uint64_t size = plan.files()[index].inputSize;
      {
        std::unique_lock lock(mutex);
        roomMade.wait(lock, [&] { return bytesInFlight == 0 || bytesInFlight + size <= inputBytesInFlight; });
        bytesInFlight += size;
      }
      FileOutcome outcome = convertFile(plan.files()[index], settings);
      {
        std::lock_guard lock(mutex);
        bytesInFlight -= size;
        outcomes[index] = std::move(outcome);
        ++done;
      }
      roomMade.notify_all();
      changed.notify_one();
    }
  };

  std::vector<std::jthread> workers;
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // out of threads: the ones started will take every job
    }
  }
  if (workers.empty()) work();

  std::unique_lock lock(mutex);
  while (reported < paths.size()) {
    changed.wait(lock, [&] { return done != progressShown || outcomes[reported].has_value(); });
    std::vector<FileOutcome> ready = takeReady();
    const std::size_t doneNow = done;
    lock.unlock();
    report(std::move(ready), doneNow);
    lock.lock();
  }
}

}  // namespace subconv::cli
