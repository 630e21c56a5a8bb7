// SPDX-License-Identifier: GPL-3.0-or-later
// A bilingual film against a monolingual one of the same size: all languages
// together, one of them, a file per language, and styling kept.
//
//   subconv-bench --benchmark_filter=Languages

#include "bench/FilmGenerator.h"
#include "converter/SubtitleConverter.h"
#include "kit/TextEncoding.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using subconv::SubtitleConverter;

// Scratch folder that lives as long as its object: the constructor makes it and the destructor
// removes it with its contents. The process id in the name keeps benchmark processes that run at
// the same time out of each other's files.
class LanguageFolder {
 public:
  LanguageFolder() : path_(fs::temp_directory_path() / ("subconv-bench-languages-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~LanguageFolder() {
    // The error_code overload reports a failed removal here instead of throwing, since an
    // exception leaving a destructor would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Films {
  std::string monolingual;
  std::string bilingual;
  std::size_t monolingualBytes = 0;
  std::size_t bilingualBytes = 0;
};

// The bilingual film of 800 cues, and a Korean one with as many more cues as
// make it the same size.
const Films& films() {
  // Declared before `made`, whose initializer writes into it. Being static, the folder and both
  // films stay until the program exits, so every benchmark reads the same files.
  static LanguageFolder folder;
  static const Films made = [] {
    Films out;
    subconv::bench::FilmShape shape;
    shape.bilingual = true;
    const std::string bilingual = subconv::bench::generateFilm(1, shape);
    subconv::bench::FilmShape single;
    const std::string first = subconv::bench::generateFilm(1, single);
    // Scales the cue count by the ratio of the sizes: were the bilingual text 1.5 times as long,
    // 800 cues would become 1200. The cast drops any fraction, so the sizes match closely, not
    // exactly.
    single.cueCount =
        static_cast<int>(single.cueCount * static_cast<double>(bilingual.size()) / static_cast<double>(first.size()));
    const std::string monolingual = subconv::bench::generateFilm(1, single);
    out.bilingual = (folder.path() / "bilingual.smi").string();
    out.monolingual = (folder.path() / "monolingual.smi").string();
    // Each temporary stream closes at the end of its statement, so the file is complete before a
    // job opens it.
    std::ofstream(out.bilingual, std::ios::binary) << bilingual;
    std::ofstream(out.monolingual, std::ios::binary) << monolingual;
    out.bilingualBytes = bilingual.size();
    out.monolingualBytes = monolingual.size();
    return out;
  }();
  return made;
}

// One whole job per iteration, as the tool runs it; outputs are removed
// between iterations, outside the timing.
void run(benchmark::State& state, const std::string& path, std::size_t bytes,
         const std::function<subconv::SaveResult(SubtitleConverter&)>& save) {
  const fs::path folder = fs::path(path).parent_path();
  for (auto _ : state) {
    state.PauseTiming();
    // Both films share this folder, so this also clears what another benchmark left; the .smi
    // inputs stay.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".srt") fs::remove(entry.path());
    state.ResumeTiming();
    // Built inside the timed part, so setting up the job counts as well as saving.
    SubtitleConverter job(path, subconv::SubtitleTypeSubRip, 0, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix, 0);
    subconv::SaveResult result = save(job);
    // Unchanged and Skipped end the run too, because a time without a write would not measure a
    // conversion.
    if (result.status != subconv::SaveStatus::Written) {
      state.SkipWithError(("conversion failed: " + std::string(subconv::describeFailure(result.reason))).c_str());
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  // Counts input bytes only, so Split is rated by what it reads, not by how many files it writes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["input_bytes"] = static_cast<double>(bytes);
}

subconv::SaveResult together(SubtitleConverter& job) { return job.save(); }

// The arguments are evaluated before run() starts its loop, so generating the films on first use
// is not timed.
void monolingual(benchmark::State& state) { run(state, films().monolingual, films().monolingualBytes, together); }
void bilingualTogether(benchmark::State& state) { run(state, films().bilingual, films().bilingualBytes, together); }
void bilingualOneLanguage(benchmark::State& state) {
  run(state, films().bilingual, films().bilingualBytes, [](SubtitleConverter& job) {
    job.setLanguage("en");
    return job.save();
  });
}
void bilingualSplit(benchmark::State& state) {
  run(state, films().bilingual, films().bilingualBytes, [](SubtitleConverter& job) { return job.saveEachLanguage(); });
}
void bilingualKeepStyling(benchmark::State& state) {
  run(state, films().bilingual, films().bilingualBytes, [](SubtitleConverter& job) {
    job.setKeepStyling(true);
    return job.save();
  });
}

}  // namespace

BENCHMARK(monolingual)->Name("Languages/Monolingual")->Unit(benchmark::kMillisecond);
BENCHMARK(bilingualTogether)->Name("Languages/Bilingual/Together")->Unit(benchmark::kMillisecond);
BENCHMARK(bilingualOneLanguage)->Name("Languages/Bilingual/OneLanguage")->Unit(benchmark::kMillisecond);
BENCHMARK(bilingualSplit)->Name("Languages/Bilingual/Split")->Unit(benchmark::kMillisecond);
BENCHMARK(bilingualKeepStyling)->Name("Languages/Bilingual/KeepStyling")->Unit(benchmark::kMillisecond);
