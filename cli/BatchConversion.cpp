#include "cli/BatchConversion.h"

#include "converter/SubtitleConverter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace subconv::cli {
namespace {

namespace fs = std::filesystem;

// A job writes its input's path with the last extension replaced, so two
// jobs can touch the same file only when these keys are equal.
std::string outputStemKey(const std::string& path) {
  std::error_code error;
  fs::path full = fs::weakly_canonical(fs::absolute(fs::path(path), error), error);
  if (error) full = fs::path(path).lexically_normal();
  return full.replace_extension().string();
}

// Indexes of the paths grouped by output stem; groups ordered by their first
// file, files within a group in the order given.
std::vector<std::vector<std::size_t>> groupByOutputStem(const std::vector<std::string>& paths) {
  std::vector<std::vector<std::size_t>> groups;
  std::map<std::string, std::size_t> groupOfKey;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto [it, inserted] = groupOfKey.try_emplace(outputStemKey(paths[i]), groups.size());
    if (inserted) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  return groups;
}

}  // namespace

FileOutcome convertFile(const std::string& path, const ConversionSettings& settings) {
  FileOutcome outcome;
  outcome.path = path;
  try {
    SubtitleConverter job(path, settings.outputType, settings.inputEncoding, settings.outputEncoding,
                          settings.lineDelimiter, settings.offset);
    outcome.result = job.save();
    outcome.inputType = job.inputType();
    if (job.subtitles()) outcome.cues = job.subtitles()->size();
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
                  const BatchCallbacks& callbacks) {
  if (paths.empty()) return;
  SubtitleConverter::load();  // before any worker exists

  const std::vector<std::vector<std::size_t>> groups = groupByOutputStem(paths);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::optional<FileOutcome>> outcomes(paths.size());
  std::size_t done = 0;
  std::atomic<std::size_t> nextGroup{0};

  auto work = [&] {
    for (std::size_t group = nextGroup++; group < groups.size(); group = nextGroup++) {
      for (std::size_t index : groups[group]) {
        FileOutcome outcome = convertFile(paths[index], settings);
        {
          std::lock_guard lock(mutex);
          outcomes[index] = std::move(outcome);
          ++done;
        }
        changed.notify_one();
      }
    }
  };

  std::vector<std::jthread> workers;
  const std::size_t wanted = std::clamp<std::size_t>(threads, 1, groups.size());
  for (std::size_t i = 0; i < wanted; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // out of threads: the ones started will take every group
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
