// SPDX-License-Identifier: GPL-3.0-or-later
// In-process conversion speed: a realistic film, and the adversarial inputs
// whose 4 MB / 1 MB time ratio shows whether conversion stays linear.
//
//   subconv-bench --benchmark_filter=Film
//   subconv-bench --benchmark_filter=Adversarial --benchmark_repetitions=3

#include "bench/AdversarialInput.h"
#include "bench/FilmGenerator.h"
#include "converter/SubtitleConverter.h"
#include "converter/TimingText.h"
#include "converter/batch/BatchPlan.h"
#include "converter/batch/PlannedConversion.h"

#include "kit/AllocatorSettings.h"
#include "kit/TextEncoding.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using subconv::SaveResult;
using subconv::SubtitleConverter;

// Inputs are written once into a folder of their own, removed at exit.
class BenchFolder {
 public:
  BenchFolder() : path_(fs::temp_directory_path() / ("subconv-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path file = path_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }

 private:
  fs::path path_;
};

BenchFolder& folder() {
  static BenchFolder instance;
  return instance;
}

// One whole job per iteration, as the tool runs it: plan, read, decode,
// parse, render, encode, write.
// The output is removed between iterations (outside the timing), as a
// conversion usually makes a new file; with replaceOutput it is kept, so
// every write replaces a file, which the engine flushes to disk first.
void convertRepeatedly(benchmark::State& state, const std::string& path, std::size_t bytes,
                       subconv::SubtitleType outputType,
                       subconv::LineDelimiterType lineEnds = subconv::LineDelimiterTypeUnix, bool replaceOutput = false,
                       const subconv::TimeMap& timeMap = {}, bool keepStyling = false) {
  const fs::path output = fs::path(path).replace_extension(outputType == subconv::SubtitleTypeSAMI     ? ".smi"
                                                           : outputType == subconv::SubtitleTypeWebVTT ? ".vtt"
                                                                                                       : ".srt");
  subconv::BatchSettings settings;
  settings.outputType = outputType;
  settings.outputEncoding = vq::kEncodingUTF8;
  settings.lineDelimiter = lineEnds;
  settings.timeMap = timeMap;
  settings.keepStyling = keepStyling;
  for (auto _ : state) {
    if (!replaceOutput) {
      state.PauseTiming();
      fs::remove(output);
      state.ResumeTiming();
    }
    // The tool's own path for a batch of one file: the plan, then the job.
    const subconv::BatchPlan plan({path}, settings);
    const SaveResult result = subconv::convertPlannedFile(plan.files()[0], settings).result;
    if (result.status != subconv::SaveStatus::Written) {
      state.SkipWithError(("conversion failed: " + std::string(subconv::describeFailure(result.reason))).c_str());
      return;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

const std::string& filmPath() {
  static const std::string path = folder().write("film.smi", subconv::bench::generateFilm(1));
  return path;
}

std::size_t filmBytes() { return static_cast<std::size_t>(fs::file_size(filmPath())); }

void filmToSubRip(benchmark::State& state) {
  convertRepeatedly(state, filmPath(), filmBytes(), subconv::SubtitleTypeSubRip);
}

// The same film written as WebVTT: its writer against the SubRip one.
void filmToWebVtt(benchmark::State& state) {
  convertRepeatedly(state, filmPath(), filmBytes(), subconv::SubtitleTypeWebVTT);
}

void filmToSubRipReplacing(benchmark::State& state) {
  convertRepeatedly(state, filmPath(), filmBytes(), subconv::SubtitleTypeSubRip, subconv::LineDelimiterTypeUnix, true);
}

// A film re-timed on its way: a scale costs what a shift does, one multiply
// a time.
void filmToSubRipWithOffset(benchmark::State& state) {
  convertRepeatedly(state, filmPath(), filmBytes(), subconv::SubtitleTypeSubRip, subconv::LineDelimiterTypeUnix, false,
                    subconv::TimeMap(1.5));
}

void filmToSubRipWithFrameRate(benchmark::State& state) {
  convertRepeatedly(state, filmPath(), filmBytes(), subconv::SubtitleTypeSubRip, subconv::LineDelimiterTypeUnix, false,
                    subconv::readFrameRateChange("pal:ntsc-film").map);
}

// The reader and the plain rendering alone, without file, decoding or
// encoding: where the engine's own time goes.
void filmParseAndRender(benchmark::State& state) {
  static const std::string film = subconv::bench::generateFilm(1);
  icu::UnicodeString text = *vq::decodeBytes(film, vq::kEncodingDOSKorean);
  text.findAndReplace(u"\r\n", u"\n");
  SubtitleConverter job("", subconv::SubtitleTypeSubRip, vq::kEncodingDOSKorean, vq::kEncodingUTF8,
                        subconv::LineDelimiterTypeUnix, 0);
  for (auto _ : state) {
    job.loadingWithSAMI(text);
    std::int32_t units = 0;
    for (const subconv::Subtitle& cue : *job.subtitles()) units += cue.plain().length();
    benchmark::DoNotOptimize(units);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * film.size()));
}

// A SAMI document re-timed in its own format, one whole in-memory job an
// iteration.
void retimeRepeatedly(benchmark::State& state, const std::string& input) {
  std::string document;
  for (auto _ : state) {
    SubtitleConverter job(std::string_view(input), subconv::SubtitleTypeSAMI, subconv::SubtitleTypeSAMI,
                          vq::kEncodingUTF8, vq::kEncodingUTF8, subconv::LineDelimiterTypeUnix, 1);
    SaveResult result = job.render(document);
    if (result.status != subconv::SaveStatus::Written) state.SkipWithError("the re-timing wrote nothing");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}

void registerAdversarial() {
  constexpr std::size_t kMegabyte = 1 << 20;
  for (const subconv::bench::AdversarialKind& kind : subconv::bench::adversarialKinds()) {
    for (std::size_t megabytes : {1, 4}) {
      const std::string name = std::string(kind.name) + "-" + std::to_string(megabytes) + "MB." + kind.extension;
      const std::string input = subconv::bench::adversarialInput(kind.name, megabytes * kMegabyte);
      const std::string path = folder().write(name, input);
      // SubRip inputs go to SAMI and SAMI inputs to SubRip, so the input is
      // never overwritten and every iteration sees the same file.
      const subconv::SubtitleType output =
          std::string(kind.extension) == "srt" ? subconv::SubtitleTypeSAMI : subconv::SubtitleTypeSubRip;
      const std::size_t bytes = input.size();
      const subconv::LineDelimiterType lineEnds =
          kind.windowsLineEnds ? subconv::LineDelimiterTypeWindows : subconv::LineDelimiterTypeUnix;
      const std::string benchmarkName =
          "Adversarial/" + std::string(kind.name) + "/" + std::to_string(megabytes) + "MB";
      if (kind.retimed) {
        // In memory, so that the input is not overwritten by each iteration.
        benchmark::RegisterBenchmark(benchmarkName.c_str(), [input](benchmark::State& state) {
          retimeRepeatedly(state, input);
        })->Unit(benchmark::kMillisecond);
        continue;
      }
      const bool keepStyling = kind.keepStyling;
      benchmark::RegisterBenchmark(benchmarkName.c_str(), [path, bytes, output, lineEnds,
                                                           keepStyling](benchmark::State& state) {
        convertRepeatedly(state, path, bytes, output, lineEnds, false, {}, keepStyling);
      })->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

BENCHMARK(filmToSubRip)->Name("Film/SamiToSubRip")->Unit(benchmark::kMillisecond);
BENCHMARK(filmToWebVtt)->Name("Film/SamiToWebVTT")->Unit(benchmark::kMillisecond);
BENCHMARK(filmToSubRipReplacing)->Name("Film/SamiToSubRipReplacing")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(filmToSubRipWithOffset)->Name("Film/SamiToSubRipOffset")->Unit(benchmark::kMillisecond);
BENCHMARK(filmToSubRipWithFrameRate)->Name("Film/SamiToSubRipFrameRate")->Unit(benchmark::kMillisecond);
BENCHMARK(filmParseAndRender)->Name("Film/ParseAndRender")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // The allocator as the tool sets it: with glibc's own moving threshold the
  // buffers of a 1 MB input would come from the heap again on every
  // iteration while those of a 4 MB input were mapped afresh, and with other
  // settings than the tool's the figures would flatter it.
  vq::applyBatchAllocatorSettings();
  registerAdversarial();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
