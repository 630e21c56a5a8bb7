// SPDX-License-Identifier: GPL-3.0-or-later
// subconv-genfilm: writes generated Korean SAMI films (code page 949) into a
// folder, for the peer comparison and for trying the tool by hand; or one of
// the benchmark's adversarial inputs.
//
//   subconv-genfilm --count 200 FOLDER   writes FOLDER/film-000.smi ... film-199.smi
//   subconv-genfilm --timed-apart FOLDER  a Korean/English film, each language timed on its own
//   subconv-genfilm --adversarial open-tags --megabytes 4 FOLDER
//                                        writes FOLDER/open-tags-4MB.smi
//   subconv-genfilm --list-adversarial   prints each kind, its extension and
//                                        the subconv arguments that run it

#include "bench/AdversarialInput.h"
#include "bench/FilmGenerator.h"
#include "kit/FileIO.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  CLI::App app("Writes generated two-hour Korean SAMI films in code page 949.", "subconv-genfilm");
  int count = 1;
  std::uint64_t seed = 1;
  int cues = 800;
  std::string folder;
  std::string adversarial;
  int megabytes = 1;
  bool bilingual = false;
  bool timedApart = false;
  app.add_option("-n,--count", count, "Number of films (default 1)")->check(CLI::Range(1, 100000));
  app.add_option("--seed", seed, "Seed of the first film; film i uses seed + i (default 1)");
  app.add_option("--cues", cues, "Cues per film (default 800)")->check(CLI::Range(1, 1000000));
  std::vector<std::string> kindNames;
  for (const auto& kind : subconv::bench::adversarialKinds()) kindNames.push_back(kind.name);
  app.add_option("--adversarial", adversarial, "Write one adversarial input of this kind instead")
      ->check(CLI::IsMember(kindNames));
  app.add_option("--megabytes", megabytes, "Size of the adversarial input (default 1)")->check(CLI::Range(1, 1024));
  app.add_flag("--bilingual", bilingual, "Korean and English paragraphs at every sync point");
  app.add_flag("--timed-apart", timedApart, "Korean and English, each language on sync points of its own");
  bool listAdversarial = false;
  app.add_flag("--list-adversarial", listAdversarial,
               "Print each adversarial kind, its extension and the subconv arguments that run it, tab-separated");
  app.add_option("FOLDER", folder, "Folder to write into; created when missing");
  CLI11_PARSE(app, argc, argv);
  if (listAdversarial) {
    for (const auto& kind : subconv::bench::adversarialKinds()) {
      std::printf("%s\t%s\t%s\n", kind.name, kind.extension, subconv::bench::adversarialArguments(kind).c_str());
    }
    return 0;
  }
  if (folder.empty()) {
    std::fprintf(stderr, "subconv-genfilm: FOLDER is required\n");
    return 2;
  }

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "subconv-genfilm: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  if (!adversarial.empty()) {
    const char* extension = "";
    for (const auto& kind : subconv::bench::adversarialKinds()) {
      if (adversarial == kind.name) extension = kind.extension;
    }
    const std::string name = adversarial + "-" + std::to_string(megabytes) + "MB." + extension;
    const std::string path = (std::filesystem::path(folder) / name).string();
    const std::string input = subconv::bench::adversarialInput(adversarial, static_cast<std::size_t>(megabytes) << 20);
    if (vq::WriteOutcome outcome = vq::writeFileAtomically(path, input); !outcome.ok) {
      std::fprintf(stderr, "subconv-genfilm: cannot write %s: %s\n", path.c_str(), outcome.error.c_str());
      return 1;
    }
    std::printf("%s, %zu bytes\n", path.c_str(), input.size());
    return 0;
  }

  subconv::bench::FilmShape shape;
  shape.cueCount = cues;
  shape.bilingual = bilingual || timedApart;
  shape.timedApart = timedApart;
  // More cues than a film's make a longer one, up to the longest time SAMI
  // holds (99:59:59.999), so that every cue keeps a time of its own.
  shape.lengthSeconds = std::clamp(9.0 * cues, shape.lengthSeconds, 350000.0);
  std::size_t total = 0;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "film-%03d.smi", i);
    const std::string path = (std::filesystem::path(folder) / name).string();
    const std::string film = subconv::bench::generateFilm(seed + static_cast<std::uint64_t>(i), shape);
    if (vq::WriteOutcome outcome = vq::writeFileAtomically(path, film); !outcome.ok) {
      std::fprintf(stderr, "subconv-genfilm: cannot write %s: %s\n", path.c_str(), outcome.error.c_str());
      return 1;
    }
    total += film.size();
  }
  std::printf("%d films, %zu bytes\n", count, total);
  return 0;
}
